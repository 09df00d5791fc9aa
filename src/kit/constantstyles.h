// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

class QAbstractScrollArea;

// The scroll behaviour of the lists: smooth per-pixel scrolling, kinetic
// flicks on touch screens with the normal deceleration, and an edge that
// bounces back when a flick runs past the end.
void physicsCommon(QAbstractScrollArea *area);
