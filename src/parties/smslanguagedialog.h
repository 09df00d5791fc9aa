// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

class HomeClassService;
class KitButton;

// The SMS language choice of a party, 300 × 250: the service's dialog title
// and two choices, the current one outlined in the accent colour.
class SmsLanguageDialog : public OverlayDialog
{
    Q_OBJECT

public:
    SmsLanguageDialog(QWidget *window, HomeClassService *service);

    KitButton *english() const { return m_english; }
    KitButton *romanUrdu() const { return m_romanUrdu; }

protected:
    QRect cardGeometry() const override;

private:
    KitButton *m_english = nullptr;
    KitButton *m_romanUrdu = nullptr;
};
