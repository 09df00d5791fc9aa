// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

// The demo account of `--demo`: a shopkeeper in Lahore with three businesses,
// their parties and a month of entries, as the service's downloads send them.

const crypto = require('crypto');
const { LosslessNumber } = require('./json');
const { localDateTime } = require('./accounts');

const PHONE = '923001234567';
const PASSWORD = '2468';
const LOGIN_TOKEN = 'standin-demo-token';
const USER_ID = 5127;

const DAY = 24 * 3600 * 1000;

// Record keys shaped like the database's push keys, stable per name.
function pushKey(name) {
    const chars = '-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz';
    const hash = crypto.createHash('sha256').update(name).digest();
    let key = '-N';
    for (let i = 0; i < 18; i++) key += chars[hash[i] % 64];
    return key;
}

function buildDemo(now = Date.now()) {
    const at = (daysAgo, hour = 10, minute = 0) => {
        const d = new Date(now - daysAgo * DAY);
        d.setHours(hour, minute, Math.floor(daysAgo * 7 + minute) % 60, 0);
        return d;
    };
    const text = (daysAgo, hour, minute) => localDateTime(at(daysAgo, hour, minute));
    let serial = 0;
    // 18-digit offline id from the record's time, sent as a JSON number.
    const offlineId = (daysAgo, hour, minute) => {
        serial += 1;
        const micros = String(at(daysAgo, hour, minute).getTime()) + String(100 + serial).slice(-3);
        return new LosslessNumber((micros + String(400000 + serial * 7919)).slice(0, 18));
    };
    const nextId = { party: 88410, trx: 604200, cash: 71300, invoice: 22150, item: 9310, stock: 45020, staff: 1207,
        attendance: 330100, salary: 18800 };
    const id = (kind) => nextId[kind]++;
    const stamp = (daysAgo, hour, minute) => ({ created_at: text(daysAgo, hour, minute), updated_at: text(daysAgo, hour, minute) });

    const businesses = [
        { id: 31041, name: 'Al-Noor General Store', phone: '03001234567', address: 'Shop 14, Liberty Market, Gulberg III',
            city: 'Lahore', type: '1', typeValue: 'Kiryana Store', cat: '3', catValue: 'Grocery', daysAgo: 420 },
        { id: 31042, name: 'Qureshi Mobile Centre', phone: '03001234567', address: '2nd Floor, Hafeez Centre',
            city: 'Lahore', type: '1', typeValue: 'Mobile Shop', cat: '7', catValue: 'Electronics', daysAgo: 300 },
        { id: 31043, name: 'Imran Cloth House', phone: '03001234567', address: 'Anarkali Bazaar, Block B',
            city: 'Lahore', type: '2', typeValue: 'Wholesale', cat: '5', catValue: 'Textile', daysAgo: 120 },
    ].map((b) => ({
        id: b.id,
        user_id: USER_ID,
        name: b.name,
        phone: b.phone,
        address: b.address,
        city: b.city,
        type: b.type,
        typeValue: b.typeValue,
        cat: b.cat,
        catValue: b.catValue,
        owner: 'Imran Qureshi',
        gender: 'male',
        currency: 'Pakistan Rupee-₨',
        sPath: '',
        fb_key: pushKey(b.name),
        offline_id: offlineId(b.daysAgo, 9, 30),
        is_deleted: '0',
        ...stamp(b.daysAgo, 9, 30),
    }));

    // Parties: [name, type, phone, cnic, city, ledger entries [daysAgo, gave, got, notes, bill]]
    const partySpecs = {
        31041: [
            ['Ahmed Raza', 0, '03214567890', '35202-1234567-1', 'Lahore',
                [[28, '4500', '0', 'Monthly ration on credit', ''], [20, '0', '3000', 'Cash received', ''],
                    [9, '2350', '0', '', '1001'], [2, '0', '1500', 'Paid through JazzCash', '']]],
            ['Bilal Hussain', 0, '03335551234', '', 'Lahore',
                [[25, '1200', '0', 'Cooking oil and sugar', ''], [6, '850', '0', 'Tea and biscuits', '']]],
            ['Sana Tariq', 0, '03004448899', '', 'Lahore',
                [[15, '3200', '0', 'Rice 10kg', '1002'], [1, '0', '3200', 'Settled', '']]],
            ['Karachi Wholesale Traders', 1, '02132415678', '', 'Karachi',
                [[27, '0', '45000', 'Stock purchase: rice, flour', ''], [12, '30000', '0', 'Bank transfer', '']]],
            ['Meezan Bank Current Account', 2, '', '', '', []],
        ],
        31042: [
            ['Hamza Electronics', 1, '04237123456', '', 'Lahore', [[18, '0', '62000', 'Handsets batch', '']]],
            ['Zainab Fatima', 0, '03451230987', '', 'Lahore', [[11, '8500', '0', 'Phone on instalments', '']]],
            ['Faisal Mehmood', 0, '03219876543', '35201-7654321-3', 'Lahore', [[4, '2400', '0', 'Screen repair', '']]],
        ],
        31043: [
            ['Rashid Textiles', 1, '04136654321', '', 'Faisalabad', [[30, '0', '78000', 'Lawn stock', '']]],
            ['Nadia Boutique', 0, '03067771122', '', 'Lahore', [[14, '15600', '0', 'Unstitched suits x 12', ''],
                [3, '0', '10000', 'Part payment', '']]],
        ],
    };

    const clients = {};
    const transactions = {};
    let partyAge = 60;
    for (const business of businesses) {
        const list = [];
        const entries = [];
        for (const [name, type, phone, cnic, city, ledger] of partySpecs[business.id]) {
            const serverId = id('party');
            partyAge -= 3;
            let balance = 0;
            for (const [, gave, got] of ledger) balance += Number(gave) - Number(got);
            // The party changed last is in the first business, which the
            // first download then picks as the active one.
            const updatedAt = business.id === 31041 && name === 'Ahmed Raza'
                ? localDateTime(new Date(now - 2 * 3600 * 1000))
                : text(Math.max(1, Math.floor(partyAge / 4)), 12, 5);
            const party = {
                id: serverId,
                business_id: business.id,
                name,
                type: String(type),
                phone: type === 2 ? null : phone,
                country_code: type < 2 && phone ? '+92' : '',
                phone2: '',
                code2: '',
                cnic,
                amount: balance > 0 ? `₨.${balance}` : '',
                subamount: balance < 0 ? `₨.${-balance}` : '',
                paydate: null,
                notifications: '1',
                sPath: '',
                fb_key: pushKey(business.name + '/' + name),
                offline_id: offlineId(partyAge, 11, 15),
                is_deleted: '0',
                created_at: text(partyAge, 11, 15),
                updated_at: updatedAt,
            };
            if (type < 2) {
                Object.assign(party, { house: '', nearby: '', postcode: '', city, province: 'Punjab' });
            } else {
                Object.assign(party, { account: '0101-2345678-01', title: 'Business current account',
                    address: 'Meezan Bank, MM Alam Road Branch, Lahore' });
            }
            list.push(party);
            for (const [daysAgo, gave, got, notes, bill] of ledger) {
                const key = pushKey(`${business.name}/${name}/${daysAgo}`);
                entries.push({
                    id: id('trx'),
                    client_id: String(serverId),
                    amount: gave,
                    subamount: got,
                    notes,
                    bill,
                    date: text(daysAgo, 16, 20),
                    sms: '0',
                    transaction_images_count: '0',
                    ref: '',
                    fb_key: key,
                    offline_id: offlineId(daysAgo, 16, 20),
                    is_deleted: '0',
                    ...stamp(daysAgo, 16, 20),
                });
            }
        }
        clients[business.id] = list;
        transactions[business.id] = entries;
    }

    const cashEntry = (business, daysAgo, cashIn, cashOut, notes) => ({
        id: id('cash'),
        business_id: business.id,
        cash_in: cashIn,
        cash_out: cashOut,
        entry_date: text(daysAgo, 19, 0),
        notes,
        bill: null,
        ref: '',
        fb_key: pushKey(`${business.name}/cash/${daysAgo}/${notes}`),
        offline_id: String(offlineId(daysAgo, 19, 0)),
        cash_register_images_count: '0',
        is_deleted: '0',
        ...stamp(daysAgo, 19, 0),
    });
    const [noor, mobile, cloth] = businesses;
    const cash = {
        [noor.id]: [
            cashEntry(noor, 21, '18500', '0', 'Counter sales'),
            cashEntry(noor, 21, '0', '2500', 'Electricity bill'),
            cashEntry(noor, 14, '22300', '0', 'Counter sales'),
            cashEntry(noor, 7, '0', '1200', 'Shop cleaning and tea'),
            cashEntry(noor, 3, '19750', '0', 'Counter sales'),
        ],
        [mobile.id]: [cashEntry(mobile, 10, '36000', '0', 'Two handsets sold'), cashEntry(mobile, 5, '0', '4000', 'Rent share')],
    };

    const invoices = {
        [noor.id]: [{
            id: id('invoice'),
            business_id: noor.id,
            amount: '12450',
            date: text(9, 15, 40),
            notes: 'Ahmed Raza: 5 bags basmati, 2 tins oil',
            bill: '1001',
            ref: '',
            fb_key: pushKey('invoice/1001'),
            offline_id: String(offlineId(9, 15, 40)),
            invoice_images_count: '0',
            is_deleted: '0',
            p_del: '0',
            ...stamp(9, 15, 40),
        }],
    };

    const itemSpecs = [
        ['Basmati Rice 5kg', 'bag', '42', '1850', '2100'],
        ['Sunflower Oil 5L', 'tin', '18', '2650', '2900'],
        ['Sugar 1kg', 'kg', '120', '140', '155'],
        ['Tea 950g', 'pack', '30', '1380', '1550'],
    ];
    const items = {
        [noor.id]: itemSpecs.map(([name, unit, qty, cost, sell], i) => ({
            id: id('item'),
            business_id: noor.id,
            name,
            unit,
            qty,
            cost_price: cost,
            selling_price: sell,
            sPath: '',
            fb_key: pushKey(`item/${name}`),
            offline_id: offlineId(40 - i, 10, 5),
            is_deleted: '0',
            ...stamp(40 - i, 10, 5),
        })),
    };
    const stockMove = (item, daysAgo, stockIn, stockOut, unitPrice, notes, source) => ({
        id: id('stock'),
        inventory_id: item.id,
        stock_in: stockIn,
        stock_out: stockOut,
        unit_price: unitPrice,
        // The app's rule: the OUT value in `amount`, the IN value in `subamount`.
        amount: String(Number(stockOut || 0) * Number(unitPrice)),
        subamount: String(Number(stockIn || 0) * Number(unitPrice)),
        date: text(daysAgo, 13, 10),
        notes,
        bill: '',
        ref: '',
        source,
        fb_key: pushKey(`stock/${item.name}/${daysAgo}`),
        offline_id: offlineId(daysAgo, 13, 10),
        stock_images_count: '0',
        is_deleted: '0',
        p_del: '0',
        ...stamp(daysAgo, 13, 10),
    });
    const [rice, oil, sugar, tea] = items[noor.id];
    const stock = {
        [noor.id]: [
            stockMove(rice, 27, '50', '0', '1850', 'From Karachi Wholesale', 'Stock'),
            stockMove(oil, 27, '20', '0', '2650', 'From Karachi Wholesale', 'Stock'),
            stockMove(sugar, 20, '150', '0', '140', 'Weekly sugar', 'Stock'),
            stockMove(rice, 9, '0', '5', '2100', 'Bill 1001', 'Invoice'),
            stockMove(oil, 9, '0', '2', '2900', 'Bill 1001', 'Invoice'),
            stockMove(tea, 6, '30', '0', '1380', 'Opening stock', 'Stock'),
            stockMove(sugar, 2, '0', '30', '155', 'Counter sales', 'Stock'),
        ],
    };

    const usman = {
        id: id('staff'),
        business_id: noor.id,
        name: 'Usman Ali',
        phone: '03331234567',
        joining_date: localDateTime(at(75, 9, 0)).slice(0, 10),
        salary: '32000',
        // The pay period, as the desktop and the phone write it.
        type: 'Monthly',
        entry_date: text(75, 9, 0),
        working_hour: '9',
        account_id: '',
        bank_name: 'Meezan Bank',
        account_number: '01010112345678',
        fb_key: pushKey('staff/Usman Ali'),
        offline_id: offlineId(75, 9, 0),
        is_deleted: '0',
        ...stamp(75, 9, 0),
    };
    const staff = { [noor.id]: [usman] };
    const attendance = {
        [usman.id]: [6, 5, 4, 3, 2, 1].map((daysAgo) => {
            const absent = daysAgo === 4;
            return {
                id: id('attendance'),
                staff_id: usman.id,
                entry_date: text(daysAgo, 9, 0).slice(0, 10),
                is_absent: absent ? '1' : '0',
                is_present: absent ? '0' : '1',
                is_paid: '0',
                working_hour: absent ? '0' : '9',
                overtime_hour: daysAgo === 2 ? '2' : '0',
                overtime_salary: daysAgo === 2 ? '300' : '0',
                today_salary: absent ? '0' : '1066.67',
                total_salary: absent ? '0' : (daysAgo === 2 ? '1366.67' : '1066.67'),
                late_fine: daysAgo === 5 ? '100' : '0',
                late_time: daysAgo === 5 ? '00:25' : '',
                fb_key: pushKey(`attendance/${daysAgo}`),
                offline_id: offlineId(daysAgo, 9, 0),
                is_deleted: '0',
                ...stamp(daysAgo, 21, 0),
            };
        }),
    };
    const salary = {
        [usman.id]: [
            { id: id('salary'), staff_id: usman.id, amount: '32000', payment_date: text(33, 18, 0).slice(0, 10),
                details: 'Monthly salary', is_advance: '0', fb_key: pushKey('salary/1'), offline_id: offlineId(33, 18, 0),
                is_deleted: '0', ...stamp(33, 18, 0) },
            { id: id('salary'), staff_id: usman.id, amount: '5000', payment_date: text(12, 18, 0).slice(0, 10),
                details: 'Advance for Eid', is_advance: '1', fb_key: pushKey('salary/2'), offline_id: offlineId(12, 18, 0),
                is_deleted: '0', ...stamp(12, 18, 0) },
        ],
    };

    // The phone is signed in too: its node was active half an hour ago.
    const halfHourAgo = localDateTime(new Date(now - 1800 * 1000));
    const devices = {
        [String(offlineId(420, 9, 31))]: {
            token: 'fcm-dQw4w9WgXcQ:APA91bH-standin', date_time: halfHourAgo, pst_sync: '', app: '4.0.0',
            deviceId: 'e3b0c44298fc1c14', model: 'SM-A515F', brand: 'samsung', manufacturer: 'samsung',
            platform: '1', os_ver: '13', backup: '', create_date: text(420, 9, 31), activity_date: halfHourAgo,
            backup_date: halfHourAgo, login_date: text(420, 9, 31), db: 'SQL', access: 'rwd',
        },
    };

    return {
        phone: PHONE,
        password: PASSWORD,
        userId: USER_ID,
        uuid: '7f3c2a9e-1b4d-4e8a-9c61-2d5f8b0e4a73',
        isMigrated: true,
        pageSize: 5,
        loginTokens: [LOGIN_TOKEN],
        createdAt: text(420, 9, 30),
        phoneDeviceId: 'e3b0c44298fc1c14',
        // The shopkeeper lets every desktop that signs in add, edit and delete.
        approveDevices: 'rwd',
        // ... and follows their changes live (the desktop's node gets sync on).
        syncDevices: true,
        devices,
        user: {
            id: USER_ID,
            phone: PHONE,
            name: 'Imran Qureshi',
            uuid: '7f3c2a9e-1b4d-4e8a-9c61-2d5f8b0e4a73',
            gender: 'male',
            is_transaction: '1',
            blacklist: '0',
            last_xq_cash_trx: null,
            last_xq_cash_open: null,
            offline_id: offlineId(420, 9, 30),
        },
        businesses,
        clients,
        transactions,
        cash,
        invoices,
        items,
        stock,
        staff,
        attendance,
        salary,
    };
}

module.exports = { buildDemo, DEMO_PHONE: PHONE, DEMO_PASSWORD: PASSWORD, DEMO_LOGIN_TOKEN: LOGIN_TOKEN };
