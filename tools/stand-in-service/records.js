// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

// The one place that knows how an uploaded object becomes the record the
// downloads, the change feed and the live events serve: key by key, in the
// texts and numbers the service's download records carry. A download key the
// upload has no value for gets the download's default.

const { isObject } = require('./json');
const { textOf } = require('./accounts');

// Text form of an uploaded value; "" for null or a missing key.
function t(value) {
    return value === null || value === undefined ? '' : textOf(value);
}

// Text form, with a missing or null value giving `fallback`.
function or(value, fallback) {
    return value === null || value === undefined ? fallback : textOf(value);
}

// The service's flags are the JSON strings "1" and "0".
function flag(value) {
    const number = Number(t(value));
    return Number.isFinite(number) && number > 0 ? '1' : '0';
}

// The keys every served record has.
function common(body, serverId) {
    return {
        id: serverId,
        fb_key: t(body.fb_key),
        offline_id: t(body.offline_id),
        is_deleted: flag(body.deleted),
    };
}

// A business: the joined type and category travel split in two keys each;
// the change feed reads the second key under other names.
function business(body, serverId, ctx) {
    const record = {
        ...common(body, serverId),
        user_id: ctx.userId,
        name: t(body.name),
        phone: t(body.phone),
        email: t(body.email),
        address: t(body.address),
        city: t(body.city),
        owner: t(body.owner),
        gender: t(body.gender),
        currency: or(body.currency, 'Pakistan Rupee-₨') || 'Pakistan Rupee-₨',
        sPath: t(body.sPath),
        type: t(body.type),
        typeValue: t(body.typeValue),
        cat: t(body.cat),
        catValue: t(body.catValue),
    };
    record.type_value = record.typeValue;
    record.category = record.cat;
    record.cat_value = record.catValue;
    return record;
}

// The service keeps a dial code as "+" and its figures; a desktop sends the
// figures alone.
function dialCode(value) {
    const figures = t(value).replace(/[^0-9]/g, '');
    return figures === '' ? '' : '+' + figures;
}

// A party: a bank or wallet account (type 2) keeps its number in `account`
// and its bank in `title`; the others their address in five keys.
function party(body, serverId) {
    const type = Number.parseInt(t(body.type), 10);
    const record = {
        ...common(body, serverId),
        business_id: t(body.business_id),
        name: t(body.name),
        type: String(Number.isInteger(type) ? type : 0),
        phone: t(body.phone),
        country_code: dialCode(body.country_code),
        phone2: t(body.phone2),
        code2: dialCode(body.code2),
        cnic: t(body.cnic),
        amount: t(body.amount),
        subamount: t(body.subamount),
        paydate: body.paydate === undefined ? null : body.paydate,
        notifications: t(body.notifications),
        sPath: t(body.sPath),
        address: t(body.address),
    };
    if (type === 2) {
        record.account = t(body.account);
        record.title = t(body.title);
    } else {
        for (const key of ['house', 'nearby', 'postcode', 'city', 'province']) record[key] = t(body[key]);
    }
    return record;
}

// "Deleted for good" travels as `p_del` in the downloads and, for ledger
// entries, as the mere presence of `pDel` in a change record.
function forGood(record, body, changeKey = false) {
    if (flag(body.pDel) !== '1') return record;
    record.p_del = '1';
    if (changeKey) record.pDel = '1';
    return record;
}

function transaction(body, serverId) {
    const sms = Number.parseInt(t(body.sms), 10);
    return forGood({
        ...common(body, serverId),
        client_id: t(body.client_id),
        amount: or(body.amount, '0'),
        subamount: or(body.subamount, '0'),
        notes: t(body.notes),
        bill: t(body.bill),
        date: t(body.date),
        sms: String(Number.isInteger(sms) ? sms : -1),
        transaction_images_count: '0',
        ref: t(body.ref),
    }, body, true);
}

function cash(body, serverId) {
    return forGood({
        ...common(body, serverId),
        business_id: t(body.business_id),
        cash_in: or(body.cashIN, '0') || '0',
        cash_out: or(body.cashOUT, '0') || '0',
        entry_date: t(body.entryDate),
        notes: t(body.notes),
        bill: t(body.bill),
        ref: t(body.ref),
        cash_register_images_count: '0',
    }, body);
}

function invoice(body, serverId) {
    return forGood({
        ...common(body, serverId),
        business_id: t(body.business_id),
        amount: or(body.amount, '0'),
        date: t(body.date),
        notes: t(body.notes),
        bill: t(body.bill),
        ref: t(body.ref),
        invoice_images_count: '0',
    }, body);
}

function item(body, serverId) {
    return {
        ...common(body, serverId),
        business_id: t(body.business_id),
        name: t(body.name),
        unit: t(body.unit),
        qty: or(body.qty, '0'),
        cost_price: or(body.costPrice, '0.0'),
        selling_price: or(body.sellingPrice, '0.0'),
        sPath: t(body.sPath),
    };
}

function stockMove(body, serverId) {
    return forGood({
        ...common(body, serverId),
        inventory_id: t(body.inventory_id),
        stock_in: or(body.stockIN, '0'),
        stock_out: or(body.stockOUT, '0'),
        unit_price: or(body.unitPrice, '0'),
        amount: or(body.amount, '0'),
        subamount: or(body.subamount, '0'),
        date: t(body.date),
        notes: t(body.notes),
        bill: t(body.bill),
        ref: t(body.ref),
        source: t(body.source),
        stock_images_count: '0',
    }, body);
}

// The bank account number stays on the uploading computer: served empty.
function staff(body, serverId) {
    return {
        ...common(body, serverId),
        business_id: t(body.business_id),
        name: t(body.name),
        phone: t(body.phone),
        joining_date: or(body.joiningDate, '0'),
        salary: or(body.salary, '0'),
        type: or(body.type, '0'),
        entry_date: t(body.entryDate),
        working_hour: or(body.workinghour, '0'),
        account_id: t(body.accId),
        bank_name: t(body.bankName),
        account_number: '',
    };
}

function attendance(body, serverId) {
    const zeroWhenEmpty = (value) => or(value, '0') || '0';
    return {
        ...common(body, serverId),
        staff_id: t(body.staff_id),
        entry_date: t(body.entryDate),
        is_absent: flag(body.isAbsent),
        is_present: flag(body.isPresent),
        is_paid: flag(body.isPaid),
        working_hour: t(body.workingHour),
        overtime_hour: zeroWhenEmpty(body.overtime_hour),
        overtime_salary: zeroWhenEmpty(body.overtime_salary),
        today_salary: zeroWhenEmpty(body.todaySalary),
        total_salary: zeroWhenEmpty(body.totalSalary),
        late_fine: zeroWhenEmpty(body.late_fine),
        late_time: t(body.late_time),
    };
}

function salary(body, serverId) {
    return {
        ...common(body, serverId),
        staff_id: t(body.staff_id),
        amount: or(body.amount, '0'),
        payment_date: t(body.paymentDate),
        details: t(body.details),
        is_advance: flag(body.isAdvance),
    };
}

// A photo of an entry: its owner's server id under the book's key.
function photo(ownerKey) {
    return (body, serverId) => ({
        ...common(body, serverId),
        [ownerKey]: t(body[ownerKey]),
        sPath: t(body.sPath),
    });
}

// Every upload table: the change word of its feed group and live event (a
// photo's event names it in the singular), the
// download list that keeps its records (photos: a list per word), and the
// mapping. `count`: the key of the owner's photo count.
const TABLES = {
    business: { word: 'Business', list: 'businesses', serve: business },
    clients: { word: 'Client', list: 'clients', serve: party },
    transactions: { word: 'Transaction', list: 'transactions', serve: transaction },
    cash: { word: 'CashRegister', list: 'cash', serve: cash },
    invoices: { word: 'Invoice', list: 'invoices', serve: invoice },
    items: { word: 'Inventory', list: 'items', serve: item },
    stock: { word: 'Stock', list: 'stock', serve: stockMove },
    staff: { word: 'Staff', list: 'staff', serve: staff },
    attendance: { word: 'Attendance', list: 'attendance', serve: attendance },
    salary: { word: 'Salary', list: 'salary', serve: salary },
    transactionImages: { word: 'TransactionImages', event: 'TransactionImage', owner: 'transaction_id', book: 'transactions',
        count: 'transaction_images_count', serve: photo('transaction_id') },
    cashImages: { word: 'CashRegisterImages', event: 'CashRegisterImage', owner: 'cash_register_id', book: 'cash',
        count: 'cash_register_images_count', serve: photo('cash_register_id') },
    invoiceImages: { word: 'InvoiceImages', event: 'InvoiceImage', owner: 'invoice_id', book: 'invoices',
        count: 'invoice_images_count', serve: photo('invoice_id') },
    stockImages: { word: 'StockImages', event: 'StockImage', owner: 'stock_id', book: 'stock',
        count: 'stock_images_count', serve: photo('stock_id') },
};

// The served record of one uploaded object. `previous`: the record the
// service served before under the same id, if any; `ctx`: {userId, deviceId,
// now}. The service stamps the times; a delete stays a delete.
function servedRecord(table, body, serverId, previous, ctx) {
    const spec = TABLES[table];
    const record = spec.serve(body, serverId, ctx);
    const before = isObject(previous) ? previous : null;
    if (before && t(before.is_deleted) === '1') record.is_deleted = '1';
    if (before && t(before.p_del) === '1' && record.p_del === undefined) {
        record.p_del = '1';
        if (table === 'transactions') record.pDel = '1';
    }
    // An entry's photo count is the service's: kept when the entry changes.
    const countKey = Object.values(TABLES).find((s) => s.book === spec.list)?.count;
    if (countKey && before && before[countKey] !== undefined) record[countKey] = t(before[countKey]);
    record.created_at = before && t(before.created_at) !== '' ? t(before.created_at) : ctx.now;
    record.updated_at = ctx.now;
    record.device_id = ctx.deviceId;
    return record;
}

module.exports = { TABLES, servedRecord, flag };
