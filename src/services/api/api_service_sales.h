#pragma once

#include "app/models/product.h"
#include "app/models/professional.h"
#include "app/models/service.h"

#include <QList>

#include <qcoro/qcorotask.h>

namespace pdv::ApiService {

QCoro::Task<QList<Product>> getProducts();
QCoro::Task<QList<Service>> getServices();
QCoro::Task<QList<Professional>> getProfessionals();

} // namespace pdv::ApiService
