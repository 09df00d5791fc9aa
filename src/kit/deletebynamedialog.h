// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "overlaydialog.h"

#include <QString>

class QLineEdit;

// A business's deletion confirmed by typing its name: the trash picture, the bold
// "Delete Business", two lines quoting the name, the name field in its
// outlined box (hint "Type 'name'") and Cancel and Delete at the trailing
// end, on a card at most 500 wide. Delete, or Return in the field, calls
// confirm(); Cancel closes.
class DeleteByNameDialog : public OverlayDialog
{
    Q_OBJECT

public:
    // Pixel sizes as given: a caller that follows the language adjusts them.
    struct Look
    {
        int pictureSize = 45;
        qreal titleSize = 18;
        qreal lineSize = 14;
        qreal buttonSize = 14;
        bool centredLines = false;
    };

    DeleteByNameDialog(QWidget *window, const QString &name, const Look &look);

    QLineEdit *field() const { return m_field; }
    const QString &name() const { return m_name; }
    // Shows the dialog with the keyboard focus in the name field.
    void showFocused();
    // Compares the typed text with the name and acts on it.
    virtual void confirm() = 0;

protected:
    QRect cardGeometry() const override;

private:
    QString m_name;
    QLineEdit *m_field = nullptr;
};
