// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { sendEnvelope, sendRaw, notFound } = require('./envelope');

// A 4 x 4 green JPEG: what a storage object scripted as `sample` serves.
const SAMPLE_JPEG = Buffer.from(
    '/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAYEBQYFBAYGBQYHBwYIChAKCgkJChQODwwQFxQYGBcUFhYaHSUfGhsjHBYWICwg'
    + 'IyYnKSopGR8tMC0oMCUoKSj/2wBDAQcHBwoIChMKChMoGhYaKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgo'
    + 'KCgoKCgoKCgoKCgoKCj/wAARCAAEAAQDASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAb/xAAUEAEAAAAAAAAAAAAA'
    + 'AAAAAAAA/8QAFQEBAQAAAAAAAAAAAAAAAAAABQb/xAAUEQEAAAAAAAAAAAAAAAAAAAAA/9oADAMBAAIRAxEAPwCQACJl/9k=',
    'base64');

// The books whose entries have a photo list, by the `book` of the control call.
const BOOKS = ['transactions', 'cash', 'invoices', 'stock'];

// Entry photos: the service's photo list of one entry (records scripted per
// book and server id) and a storage bucket serving picture bytes at
// percent-encoded object paths (status and body scriptable).
class PhotoService {
    constructor() {
        this.reset();
    }

    reset() {
        this.lists = new Map();   // "<book> <server id>" -> { code, records }
        this.objects = new Map(); // decoded object path -> { status, body, contentType }
    }

    setList(serverId, records, code = 200, book = 'transactions') {
        this.lists.set(`${book} ${serverId}`, { code, records: Array.isArray(records) ? records : [] });
    }

    setObject(objectPath, { status = 200, body = Buffer.alloc(0), contentType = 'image/png' } = {}) {
        this.objects.set(String(objectPath), { status, body, contentType });
    }

    // GET /v2/transactions/getTransactionImagesByTransactionId/<serverId>,
    // GET /v2/cash-register/getCashImagesByCashId/<serverId>,
    // GET /v2/invoices/getInvoiceImagesByInvoiceId/<serverId>,
    // GET /v2/stock/getStockImagesByStockId/<serverId>
    answerList(ctx, serverId, book = 'transactions') {
        const list = this.lists.get(`${book} ${serverId}`);
        const uploaded = list ? null : this.uploadedPhotos?.(ctx, book, serverId);
        if (uploaded) {
            sendEnvelope(ctx.res, 200, 'Images', uploaded);
            return;
        }
        if (!list) {
            sendEnvelope(ctx.res, 200, 'Images', []);
            return;
        }
        sendEnvelope(ctx.res, list.code, list.code === 200 ? 'Images' : 'Error', list.code === 200 ? list.records : []);
    }

    owns(path) {
        return path.startsWith('/storage/o/');
    }

    // GET /storage/o/<percent-encoded object path>[?alt=media...]
    answerObject(ctx) {
        let objectPath = ctx.path.slice('/storage/o/'.length);
        try {
            objectPath = decodeURIComponent(objectPath);
        } catch {
            // keep it raw
        }
        const object = this.objects.get(objectPath);
        if (!object || ctx.method !== 'GET') {
            notFound(ctx.res);
            return;
        }
        sendRaw(ctx.res, object.status, object.body, object.contentType);
    }
}

function setupPhotoRoutes({ rest, photos }) {
    rest.routePrefix('GET', '/v2/transactions/getTransactionImagesByTransactionId/',
        (ctx, { rest: serverId }) => photos.answerList(ctx, serverId), { login: true });
    rest.routePrefix('GET', '/v2/cash-register/getCashImagesByCashId/',
        (ctx, { rest: serverId }) => photos.answerList(ctx, serverId, 'cash'), { login: true });
    rest.routePrefix('GET', '/v2/invoices/getInvoiceImagesByInvoiceId/',
        (ctx, { rest: serverId }) => photos.answerList(ctx, serverId, 'invoices'), { login: true });
    rest.routePrefix('GET', '/v2/stock/getStockImagesByStockId/',
        (ctx, { rest: serverId }) => photos.answerList(ctx, serverId, 'stock'), { login: true });
}

module.exports = { PhotoService, setupPhotoRoutes, SAMPLE_JPEG, BOOKS };
