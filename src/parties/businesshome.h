// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>

#include <QPointer>
#include <QWidget>

class HomeClassService;
class QLabel;
class QMenu;
class QScrollArea;
class QVBoxLayout;
class QToolButton;

// The business list: the current business, the others, switch, delete and add.
class BusinessHome : public QWidget
{
    Q_OBJECT

public:
    explicit BusinessHome(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

    // The menu items of every business, in order: (value, text).
    static QList<std::pair<QString, QString>> menuEntries();
    // A menu choice for the header card (`business` empty) or a listed row.
    void menuChoice(const QString &value, const CommonModel &business, bool header);
    // The rows of the other businesses as shown (tests click them).
    QList<QWidget *> rows() const { return m_rows; }

protected:
    void changeEvent(QEvent *event) override;

private:
    // Once per event-loop turn: a row's own click may be what changed the list.
    void scheduleRebuild();
    void rebuild();
    void retranslateUi();
    QWidget *makeCard(const CommonModel &business, bool header);
    QToolButton *makeMenuButton(const CommonModel &business, bool header, QWidget *parent);

    QPointer<HomeClassService> m_service;
    QWidget *m_bar = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_listBody = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_add = nullptr;
    QList<QWidget *> m_rows;
    bool m_rebuildPending = false;
};
