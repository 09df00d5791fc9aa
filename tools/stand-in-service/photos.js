// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

const { sendEnvelope, sendRaw, notFound } = require('./envelope');

// Entry photos: the service's photo list of one entry (records scripted per
// server id) and a storage bucket serving picture bytes at percent-encoded
// object paths (status and body scriptable).
class PhotoService {
    constructor() {
        this.reset();
    }

    reset() {
        this.lists = new Map();   // server id -> { code, records }
        this.objects = new Map(); // decoded object path -> { status, body, contentType }
    }

    setList(serverId, records, code = 200) {
        this.lists.set(String(serverId), { code, records: Array.isArray(records) ? records : [] });
    }

    setObject(objectPath, { status = 200, body = Buffer.alloc(0), contentType = 'image/png' } = {}) {
        this.objects.set(String(objectPath), { status, body, contentType });
    }

    // GET /v2/transactions/getTransactionImagesByTransactionId/<serverId>
    answerList(ctx, serverId) {
        const list = this.lists.get(serverId);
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
}

module.exports = { PhotoService, setupPhotoRoutes };
