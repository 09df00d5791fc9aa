// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

// Declares a pane that edits one text on behalf of a service it doesn't own. m_service is a
// QPointer and turns null when the service is destroyed, so the handlers test it before each use.
class DecoratedBox;
class HomeClassService;
class KitAppBar;
class KitButton;
class QLabel;
class QLineEdit;

// The add-business pane: a new business from a typed name.
class AddBusiness : public QWidget
{
    Q_OBJECT

public:
    explicit AddBusiness(QWidget *parent = nullptr);

    void setService(HomeClassService *service);
    QLineEdit *nameField() const { return m_name; }
    KitButton *addButton() const { return m_add; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retranslateUi();
    void refresh();
    void placeLabel();

    QPointer<HomeClassService> m_service;
    KitAppBar *m_bar = nullptr;
    QWidget *m_fieldArea = nullptr;
    DecoratedBox *m_box = nullptr;
    QLabel *m_label = nullptr;
    DecoratedBox *m_labelGround = nullptr;
    QLineEdit *m_name = nullptr;
    KitButton *m_add = nullptr;
    // True only while refresh writes to m_name, so the textChanged handler can tell that write
    // from typing.
    bool m_filling = false;
};
