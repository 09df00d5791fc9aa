// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "homeclassservice.h"

#include <statementpaneof.h>

// A statement's pane of the customers section.
using StatementPane = StatementPaneOf<HomeClassService>;
