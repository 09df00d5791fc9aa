// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractButton>
#include <QColor>

class QLabel;

// The round mark of a choice: filled in the accent while its row is chosen.
class RadioMark : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RadioMark(QWidget *parent = nullptr);
    void setMarked(bool marked);
    bool marked() const { return m_marked; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_marked = false;
};

// One line of a sheet or of the report-duration dialog: a radio mark and a
// label. The chosen line shows both in the accent. A tap on the line clicks
// the row; a tap on the mark itself is told apart (radioTapped).
class ChoiceRow : public QAbstractButton
{
    Q_OBJECT

public:
    enum class MarkSide { Leading, Trailing };

    ChoiceRow(const QString &label, bool marked, MarkSide side, QWidget *parent = nullptr);

    bool marked() const { return m_radio->marked(); }
    void setMarked(bool marked);
    RadioMark *radio() const { return m_radio; }
    QLabel *label() const { return m_label; }
    QColor labelColour() const { return m_labelColour; }
    // A label begins where the window reads from, whatever its own text's
    // direction (English on a right-to-left window).
    static void alignToReading(QLabel *label);

signals:
    void radioTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    RadioMark *m_radio = nullptr;
    QLabel *m_label = nullptr;
    QColor m_labelColour;
    bool m_hovered = false;
};

// A rounded chip of the party sheet; the highlighted one wears an accent rim.
class ChoiceChip : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Badge { None, RedBar, GreenPlus };

    ChoiceChip(const QString &text, bool highlighted, Badge badge, QWidget *parent = nullptr);

    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    Badge badge() const { return m_badge; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_highlighted = false;
    Badge m_badge = Badge::None;
};
