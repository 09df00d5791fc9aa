// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
'use strict';

// Socket.IO's packet parser with lossless JSON in both directions, so ids
// beyond a JS number survive an emit and a client's event.
const parser = require('socket.io-parser');
const { parseJson, toJson } = require('./json');

class Encoder extends parser.Encoder {
    encodeAsString(obj) {
        const head = super.encodeAsString({ ...obj, data: undefined });
        return obj.data === null || obj.data === undefined ? head : head + toJson(obj.data);
    }
}

class Decoder extends parser.Decoder {
    tryParse(str) {
        try {
            return parseJson(str);
        } catch {
            return false;
        }
    }
}

module.exports = { ...parser, Encoder, Decoder };
