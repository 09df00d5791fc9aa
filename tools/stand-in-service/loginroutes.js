// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { sendEnvelope, sendJson } = require('./envelope');
const { isObject, plain } = require('./json');
const { formFields } = require('./forms');
const { textOf } = require('./accounts');

// The paged downloads: where each lives, the seed list it serves, and for the
// POSTs the key of the posted id list that also links a record to its parent.
const PAGED_DOWNLOADS = [
    { method: 'GET', prefix: '/v2/clients/getClientPaginatedByBusinessId/', list: 'clients' },
    { method: 'POST', prefix: '/v2/transactions/getTransactionsPaginatedByClientId/', list: 'transactions', idKey: 'client_id' },
    { method: 'GET', prefix: '/v2/cash-register/getCashRegisterPaginatedByBusinessId/', list: 'cash' },
    { method: 'GET', prefix: '/v2/invoices/getInvoicesPaginatedByBusinessId/', list: 'invoices' },
    { method: 'GET', prefix: '/v2/inventory/getInventoryPaginatedByBusinessId/', list: 'items' },
    { method: 'POST', prefix: '/v2/stock/getStockPaginatedByMultipleInventoryId/', list: 'stock', idKey: 'inventory_id' },
    { method: 'GET', prefix: '/v2/staff/getStaffPaginatedByBusinessId/', list: 'staff' },
    { method: 'GET', prefix: '/v2/attendance/getAttendancePaginatedByStaffId/', list: 'attendance' },
    { method: 'GET', prefix: '/v2/salary/getSalaryPaginatedByStaffId/', list: 'salary' },
];

const invalid = (res, message = 'The given data was invalid.') => sendEnvelope(res, 422, message);

function pageNumber(query) {
    const text = query.page ?? '';
    return /^\d{1,9}$/.test(text) && Number(text) >= 1 ? Number(text) : 1;
}

// The id list of a POSTed download body: [{<idKey>: [ids...]}] -> Set of texts.
function postedIds(json, idKey) {
    if (!Array.isArray(json) || !isObject(json[0]) || !Array.isArray(json[0][idKey])) return null;
    return new Set(json[0][idKey].map(textOf));
}

function setupLoginRoutes({ rest, state, accounts }) {
    // Absolute address of another page of the same request: the service's own
    // address, or the seed's `nextPageHost`, with the query's page replaced.
    const pageLink = (ctx, account, page) => {
        const origin = account.nextPageHost || rest.base || `http://${ctx.headers.host}`;
        const params = new URLSearchParams(ctx.query);
        params.set('page', String(page));
        return `${origin}${ctx.path}?${params}`;
    };

    const sendPage = (ctx, account, records) => {
        const size = account.pageSize;
        const total = records.length;
        const lastPage = Math.max(1, Math.ceil(total / size));
        const page = pageNumber(ctx.query);
        sendEnvelope(ctx.res, 200, 'Data fetched successfully', {
            current_page: page,
            data: records.slice((page - 1) * size, page * size),
            first_page_url: pageLink(ctx, account, 1),
            last_page: lastPage,
            next_page_url: page < lastPage || Object.hasOwn(account.pageLinks, String(page))
                ? pageLink(ctx, account, account.pageLinks[String(page)] ?? page + 1) : null,
            per_page: size,
            prev_page_url: page > 1 ? pageLink(ctx, account, page - 1) : null,
            total,
        });
    };

    rest.route('GET', '/v2/business/getBusinessClientsByUser', (ctx, { account }) => {
        if (account.businesses === undefined) {
            sendEnvelope(ctx.res, 404, 'No business found');
            return;
        }
        sendEnvelope(ctx.res, 200, 'Business found', account.businesses);
    }, { account: true });

    // A seeded answer in place of one page of one parent, while it has times left.
    const seededAnswer = (account, list, parent, page) => {
        const answer = account.pageAnswers?.[list]?.[parent]?.[String(page)];
        const times = answer ? plain(answer.times) : 0;
        if (times === 0) return null;
        if (times > 0) answer.times = times - 1;
        return answer;
    };

    for (const download of PAGED_DOWNLOADS) {
        rest.routePrefix(download.method, download.prefix, (ctx, { account, rest: parent }) => {
            const answer = seededAnswer(account, download.list, parent, pageNumber(ctx.query));
            if (answer) {
                sendEnvelope(ctx.res, answer.code, answer.message);
                return;
            }
            const lists = account.lists[download.list];
            if (parent === '' || parent.includes('/') || !Object.hasOwn(lists, parent)) {
                sendEnvelope(ctx.res, 404, 'No record found');
                return;
            }
            let records = lists[parent];
            if (download.idKey) {
                const ids = postedIds(ctx.json, download.idKey);
                if (!ids) {
                    invalid(ctx.res, `The ${download.idKey} field is required.`);
                    return;
                }
                records = records.filter((r) => !isObject(r) || !Object.hasOwn(r, download.idKey)
                    || ids.has(textOf(r[download.idKey])));
            }
            sendPage(ctx, account, records);
        }, { account: true });
    }

    // The user's businesses as the business list refreshes them: the seed's
    // `userBusinesses`, else its `businesses`.
    rest.routePrefix('GET', '/v2/business/getBusinessByUserId/', (ctx, { account, rest: id }) => {
        if (textOf(account.userId) !== id) {
            if (accounts.byUserId(id)) sendEnvelope(ctx.res, 401, 'Unauthenticated');
            else sendEnvelope(ctx.res, 404, 'No business found');
            return;
        }
        const records = account.userBusinesses ?? account.businesses;
        if (records === undefined) {
            sendEnvelope(ctx.res, 404, 'No business found');
            return;
        }
        sendEnvelope(ctx.res, 200, 'Business found', records);
    }, { account: true });

    rest.routePrefix('GET', '/v1/users/getUserById/', (ctx, { account, rest: id }) => {
        if (textOf(account.userId) !== id) {
            if (accounts.byUserId(id)) sendEnvelope(ctx.res, 401, 'Unauthenticated');
            else sendEnvelope(ctx.res, 404, 'User not found');
            return;
        }
        const user = account.user ?? {
            id: account.userId,
            phone: account.phone,
            uuid: account.uuid,
            gender: null,
            is_transaction: '0',
            blacklist: '0',
            last_xq_cash_trx: null,
            last_xq_cash_open: null,
            offline_id: null,
        };
        sendEnvelope(ctx.res, 200, 'User found', user);
    }, { account: true });

    rest.route('POST', '/v1/device/bulkCreateUpdateDevice', (ctx, { account }) => {
        const body = ctx.json;
        if (!Array.isArray(body) || body.length === 0 || !body.every(isObject)) {
            invalid(ctx.res);
            return;
        }
        sendEnvelope(ctx.res, 200, 'Devices saved successfully', accounts.saveDeviceRecords(account, body));
    }, { account: true });

    rest.route('GET', '/webapp/api/getQrId', (ctx) => {
        sendJson(ctx.res, 200, { code: 200, qr_id: accounts.issueQrId() });
    });

    // The token exchange: phone and four-digit password, or a QR id that the
    // account's phone has scanned (once, with the phone's device id).
    rest.route('POST', '/web/api/v2/jwt/FBAtoken', (ctx) => {
        const q = ctx.query;
        const uid = q.uid ?? '';
        const fields = formFields(ctx.headers['content-type'], ctx.raw);
        if (!fields || fields.number === undefined || fields.number !== uid) {
            sendJson(ctx.res, 422, { code: 422, message: 'The number field must be the uid.' });
            return;
        }
        const account = accounts.get(uid);
        let accepted = false;
        if (account && q.qr_id !== undefined) {
            const scan = accounts.qrScans.get(q.qr_id);
            accepted = Boolean(scan) && !scan.used && scan.phone === uid && q.app_deviceId === scan.deviceId;
            if (accepted) scan.used = true;
        } else if (account && q.otp !== undefined) {
            accepted = account.password !== null && q.otp === account.password;
        }
        if (!accepted) {
            sendJson(ctx.res, 401, { code: 401, message: 'Invalid credentials' });
            return;
        }
        account.lastExchange = { road: q.qr_id !== undefined ? 'qr' : 'password', deviceId: q.deviceId ?? null };
        const azureToken = state.issueLoginToken(account.phone);
        state.bindTokenDevice(azureToken, q.deviceId);
        accounts.onSignIn?.(account, q.deviceId);
        sendJson(ctx.res, 200, {
            code: 200,
            message: 'Token generated successfully',
            data: {
                fbToken: accounts.customTokenFor(account),
                is_migrated: account.isMigrated,
                azureToken,
                serverId: account.userId,
                uuid: account.uuid,
            },
        });
    });
}

module.exports = { setupLoginRoutes, PAGED_DOWNLOADS };
