// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

// The update and maintenance notice, laid over the current screen: the
// announced message on a card, an "Update" button when a newer version exists,
// and a close control that ends the process for a priority notice.
class UpdateScreen : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateScreen(const QString &message = {}, QWidget *parent = nullptr);

    QString message() const { return m_message; }
    bool offersUpdate() const { return m_update; }
    bool isPriority() const { return m_priority; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void readState();
    void openUpdateLink();
    void closeNotice();

    QString m_message;
    bool m_update = false;
    bool m_priority = false;
    bool m_stateRead = false;
    QWidget *m_card = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_updateButton = nullptr;
    QToolButton *m_close = nullptr;
};
