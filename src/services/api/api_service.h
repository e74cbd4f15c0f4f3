#pragma once

// The backend client: one asynchronous function per request, with no state of its own. Each
// gives the decoded result or throws an ApiError. The functions live in one namespace, one
// header per family of endpoints.
#include "api_service_account.h"
#include "api_service_back_office.h"
#include "api_service_cashier.h"
#include "api_service_sales.h"
