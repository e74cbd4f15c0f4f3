#pragma once

namespace pdv::ApiService {
} // namespace pdv::ApiService
