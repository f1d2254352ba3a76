'use strict';
// A saved system in the page's address: "#system=" and the scenario, compressed (raw deflate)
// and written in base64url, so that copying the address shares the system. Decoding stops at a
// size no saved system reaches, so a hostile address cannot fill the memory.
(function (global) {
  const kPrefix = '#system=';
  const kMaxBytes = 64 * 1024 * 1024;

  async function Encode(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The bytes of a stream, read until it ends; past `limit` bytes it is cancelled and the error
  // that tooLarge() makes is thrown, so nothing larger is ever held.
  async function ReadAtMost(reader, limit, tooLarge) {
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        await reader.cancel();
        throw tooLarge();
      }
      parts.push(value);
    }
    return new Uint8Array(await new Blob(parts).arrayBuffer());
  }

  async function Decode(code) {
    if (!/^[A-Za-z0-9_-]*$/.test(code)) throw new Error('not base64url');
    const base64 = code.replace(/-/g, '+').replace(/_/g, '/');
    const binary = atob(base64 + '='.repeat((4 - (base64.length % 4)) % 4));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const reader = new Blob([bytes]).stream()
      .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const text = await ReadAtMost(reader, kMaxBytes, () => new Error('larger than any saved system'));
    return new TextDecoder('utf-8', { fatal: true }).decode(text);
  }

  // The system the address carries, or null when it carries none.
  function CodeIn(hash) {
    return hash.startsWith(kPrefix) ? hash.slice(kPrefix.length) : null;
  }

  async function AddressFor(text) {
    return kPrefix + (await Encode(text));
  }

  global.OrrerySystemAddress = { Encode, Decode, CodeIn, AddressFor, ReadAtMost, kPrefix };
})(typeof window !== 'undefined' ? window : globalThis);
