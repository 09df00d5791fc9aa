// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QWidget>

class EdititemService;
class ItemFormFields;
class KitButton;
class QLabel;
class QToolButton;

// "Item Profile": the item edit pane beside the ledger, with its own edit
// service, made fresh at each opening. Laid out left to right in every
// language.
class EditItemActivity : public QWidget
{
    Q_OBJECT

public:
    explicit EditItemActivity(QString itemId, QWidget *parent = nullptr);

    EdititemService *service() const { return m_service; }
    // "none", "file" or "missing": the picture the photo circle shows.
    QString photoShown() const { return m_photoShown; }

private:
    void rebuild();

    QString m_itemId;
    EdititemService *m_service = nullptr;
    ItemFormFields *m_fields = nullptr;
    QWidget *m_photo = nullptr;
    QString m_photoShown;
};
