// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QWidget>

class SidebarItem;

// The home window's column of six sections, 100 wide in the primary colour.
class Sidebar : public QWidget
{
    Q_OBJECT

public:
    struct Entry
    {
        const char *label;
        const char *key;
        const char *icon;
        const char *hoverIcon;
    };
    // The six sections, top to bottom.
    static const QList<Entry> &entries();

    explicit Sidebar(const QString &selectedKey, QWidget *parent = nullptr);

    QString selectedKey() const { return m_selectedKey; }
    void setSelectedKey(const QString &key);
    QList<SidebarItem *> items() const { return m_items; }

signals:
    // The user chose the section `key`.
    void sectionChosen(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_selectedKey;
    QList<SidebarItem *> m_items;
};
