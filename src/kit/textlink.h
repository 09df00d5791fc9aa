// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractButton>

// A text in the accent colour that acts as a button, with a hand cursor:
// mode links, "Back", terms links. Painted as given, so an "&" stays an "&";
// underlined under the mouse; an icon goes before the text; the keyboard
// focus shows as the kit's focus frame.
class TextLink : public QAbstractButton
{
    Q_OBJECT

public:
    TextLink(const QString &content, QWidget *parent = nullptr);
    // A link named `name` in the kit's demi-bold face of `pixelSize`.
    static TextLink *make(const QString &content, const QString &name, qreal pixelSize,
                          QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as painted: elided at its own end when the link is too
    // narrow, the whole text then in the tooltip.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    static constexpr int kGap = 6;
    static constexpr int kFrame = 3; // room for the focus frame around the text
    bool m_ownToolTip = false;
};
