'use strict';
// The Systems list's links: a system the game hands over becomes the page's address with
// #system=..., copied to the clipboard; where the browser refuses the clipboard (no permission,
// an address that is not secure), the link stands in a box on the page to be copied by hand.
// What became of it is told back to the list's status line.
(function(global) {
// Chromium refuses addresses of about 2 MB.
const kLongestAddress = 2000000;

function tell(line) {
    console.log(line);
    if (global.Module && global.Module.ccall) {
        global.Module.ccall('orrery_tell_systems', null, ['string'], [line]);
    }
}

function showBox(title, link) {
    const box = document.getElementById('share');
    const field = document.getElementById('share-link');
    document.getElementById('share-title').textContent = 'Link to ' + title;
    field.value = link;
    box.classList.add('shown');
    field.focus();
    field.select();
}

function hideBox() {
    document.getElementById('share').classList.remove('shown');
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.focus();
}

async function CopyLink(title, text) {
    let link;
    try {
        link = location.href.split('#')[0] + (await OrrerySystemAddress.AddressFor(text));
    } catch (error) {
        tell('Cannot make a link to ' + title + ': ' + (error.message || error));
        return;
    }
    if (link.length > kLongestAddress) {
        tell(title + ' is too large for a link (' + (link.length / 1e6).toFixed(1) + ' MB)');
        return;
    }
    global.orreryLastLink = link;
    try {
        if (!navigator.clipboard) throw new Error('no clipboard');
        await navigator.clipboard.writeText(link);
        tell('Link to ' + title + ' copied');
    } catch (error) {
        showBox(title, link);
        tell('Link to ' + title + ' shown at the top: copy it from there');
    }
}

global.addEventListener('DOMContentLoaded', () => {
    const close = document.getElementById('share-close');
    if (close) close.addEventListener('click', hideBox);
});
global.OrrerySystemLinks = {
    CopyLink,
    hideBox
};
})(typeof window !== 'undefined' ? window : globalThis);
