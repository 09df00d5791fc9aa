// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <initializer_list>

class CreateStaffService;
class KitButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class SavedMark;

// What the add-staff and give-salary panes share: their own form service,
// the outlined fields, the joining or payment date box and its picker, the
// success screen over the whole pane and the window's back request.
class StaffFormPane : public QWidget
{
    Q_OBJECT

public:
    CreateStaffService *service() const { return m_service; }

    // A back request of the window: the first, or one more than two seconds
    // after the last, is refused with "Press again to exit".
    bool backRequested();
    void requestBack();
    QDateTime lastBackPress;

    // The date picker over the pane: 1 August 2015 to today, starting at today.
    void pickDate();

protected:
    StaffFormPane(const QString &objectName, const QString &successText, QWidget *parent);

    // An outlined box holding an optional icon and a field; the box is named
    // `name` + "Box".
    QLineEdit *addField(QVBoxLayout *layout, QWidget *parent, const QString &name,
                        const QString &icon, const QString &hint, int maxLength);
    // The date box: not typed into, a tap opens the picker.
    KitButton *dateBox(const QString &name, const QString &hint, QLabel **text, QWidget *parent);
    // The scrolling body under the bar; its layout is returned.
    QVBoxLayout *addBody(QVBoxLayout *outer, const QString &name, int spacing);
    // The bottom bar with the red Save button.
    void addSaveBar(QVBoxLayout *outer, const QString &name, std::function<void()> save);
    // Where a box's text starts: beside its icon, in either direction.
    Qt::Alignment startOfBox() const;
    static QLabel *caption(const QString &text, const QString &name, QWidget *parent);
    // Fields for figures; they keep the pane's direction, so that the text
    // and its hint stand by the box's icon.
    static void numberFields(std::initializer_list<QLineEdit *> fields);
    // Puts a service text into a field without echoing it back as an edit.
    static void showText(QLineEdit *field, const QString &text);
    void showSuccess(bool shown);

    void resizeEvent(QResizeEvent *event) override;

    CreateStaffService *m_service = nullptr;

private:
    SavedMark *m_success = nullptr;
};
