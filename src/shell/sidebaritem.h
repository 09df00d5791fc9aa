// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

#include <functional>

// One entry of the sidebar: an icon over a label, white on the sidebar's
// orange; under the pointer the entry turns white with an orange label. The
// selected entry carries a white bar at its leading edge. A click takes the
// focus with it, so the focus never stays on an entry left behind; the focus
// frame shows only for focus that came by the keyboard.
class SidebarItem : public QWidget
{
    Q_OBJECT

public:
    SidebarItem(const QString &label, const QString &selectedIcon, const QString &unselectedIcon,
                const QString &hoverIcon, bool selected, std::function<void()> onTap,
                QWidget *parent = nullptr);

    QString label() const { return m_label; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }
    // The icon drawn now, by its asset path.
    QString currentIcon() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_label;
    QString m_selectedIcon;
    QString m_unselectedIcon;
    QString m_hoverIcon;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
    std::function<void()> m_onTap;
};
