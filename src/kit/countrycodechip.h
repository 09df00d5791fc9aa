// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractButton>
#include <QPointer>

class CommonService;

// The chip in front of phone fields: the flag and dial code of the service's
// selection and a down-arrow. Redraws on every change of the service.
class CountryCodeChip : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CountryCodeChip(CommonService *service, QWidget *parent = nullptr);

    void setService(CommonService *service);
    CommonService *service() const;
    // What the chip shows now.
    QString shownDialCode() const;
    QString shownIsoCode() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<CommonService> m_service;
};
