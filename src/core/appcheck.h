// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "corelog.h"

#include <QtGlobal>

// The soft check for a state that cannot happen: when `cond` is false it logs
// the condition with file and line, then runs `action` to recover (`return`,
// `return false`, `co_return`, `continue`, ...). A release build keeps it.
//
//   APP_CHECK(m_service, return);
//
// The if/else shape makes the macro one statement that a following `else`
// cannot capture.
#define APP_CHECK(cond, action)                                                                    \
    if (Q_LIKELY(cond)) {                                                                          \
    } else {                                                                                       \
        qCWarning(lcCore, "soft check failed: \"%s\" in %s:%d", #cond, __FILE__, __LINE__);                 \
        action;                                                                                    \
    }                                                                                              \
    do {                                                                                           \
    } while (false)
