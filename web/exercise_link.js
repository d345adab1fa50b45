// An exercise's link text and its SCORM 1.2 package, the same for the page
// (window.scExerciseLink) and the web build (require()): the teacher's form
// and `make web` make one package the same way.
//   encode(exercise) -> "ex=..." (the exercise as JSON in base64url)
//   decode(text) -> the object that encode() was given, or null
//   scormPackage(pageHtml, exercise) -> the zip's bytes: imsmanifest.xml and
//     index.html, the page in one file with the exercise built in
"use strict";
(function(api) {
  var utf8 = function(text) { return new TextEncoder().encode(text); };

  function base64url(bytes) {
    var s = "";
    for (var i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
    return btoa(s).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
  }
  api.encode = function(exercise) { return "ex=" + base64url(utf8(JSON.stringify(exercise))); };
  api.decode = function(text) {
    try {
      var s = atob(text.replace(/^ex=/, "").replace(/-/g, "+").replace(/_/g, "/"));
      var bytes = new Uint8Array(s.length);
      for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
      var x = JSON.parse(new TextDecoder("utf-8", {fatal: true}).decode(bytes));
      return x && typeof x === "object" ? x : null;
    } catch (e) {
      return null;
    }
  };

  // A zip of stored (uncompressed) files: local headers, the files, the
  // central directory.
  var crcTable = [];
  for (var n = 0; n < 256; ++n) {
    var c = n;
    for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  function crc32(bytes) {
    var c = 0xFFFFFFFF;
    for (var i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  function zip(files) {
    var parts = [], central = [], offset = 0;
    var header = function(signature, f, extra) {
      var h = new DataView(new ArrayBuffer(extra ? 46 : 30));
      var at = 0, u16 = function(v) { h.setUint16(at, v, true); at += 2; };
      var u32 = function(v) { h.setUint32(at, v, true); at += 4; };
      u32(signature);
      if (extra) u16(20);
      u16(20); u16(0x0800); u16(0); u16(0); u16(0x21);  // version, UTF-8 names, stored, 1980-01-01
      u32(f.crc); u32(f.bytes.length); u32(f.bytes.length); u16(f.name.length); u16(0);
      if (extra) { u16(0); u16(0); u16(0); u32(0); u32(f.offset); }
      return new Uint8Array(h.buffer);
    };
    files.forEach(function(file) {
      var f = {name: utf8(file.name), bytes: file.bytes, crc: crc32(file.bytes), offset: offset};
      var local = header(0x04034B50, f, false);
      parts.push(local, f.name, f.bytes);
      offset += local.length + f.name.length + f.bytes.length;
      central.push(header(0x02014B50, f, true), f.name);
    });
    var size = central.reduce(function(s, p) { return s + p.length; }, 0);
    var end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054B50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    var all = parts.concat(central, [new Uint8Array(end.buffer)]);
    var out = new Uint8Array(all.reduce(function(s, p) { return s + p.length; }, 0));
    all.reduce(function(at, p) { out.set(p, at); return at + p.length; }, 0);
    return out;
  }

  var xml = function(text) {
    return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
  };
  function manifest(exercise) {
    var title = xml(exercise.title || "slidercrank exercise");
    var mastery = typeof exercise.pass === "number" ? "<adlcp:masteryscore>" + exercise.pass + "</adlcp:masteryscore>" : "";
    return '<?xml version="1.0" encoding="UTF-8"?>\n' +
      '<manifest identifier="slidercrank-exercise" version="1.0" xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"' +
      ' xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"' +
      ' xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd' +
      ' http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">\n' +
      " <metadata><schema>ADL SCORM</schema><schemaversion>1.2</schemaversion></metadata>\n" +
      ' <organizations default="org"><organization identifier="org"><title>' + title + "</title>\n" +
      '  <item identifier="item" identifierref="page" isvisible="true"><title>' + title + "</title>" + mastery +
      "</item>\n </organization></organizations>\n" +
      ' <resources><resource identifier="page" type="webcontent" adlcp:scormtype="sco" href="index.html">' +
      '<file href="index.html"/></resource></resources>\n</manifest>\n';
  }

  // The page opens the exercise of its <meta name="sc-exercise"> as it
  // would the link's.
  api.scormPackage = function(pageHtml, exercise) {
    var at = pageHtml.indexOf("<head>");
    if (at < 0) throw new Error("the page has no <head>");
    at += "<head>".length;
    var page = pageHtml.slice(0, at) + '\n<meta name="sc-exercise" content="' + api.encode(exercise) + '">' +
               pageHtml.slice(at);
    return zip([{name: "imsmanifest.xml", bytes: utf8(manifest(exercise))}, {name: "index.html", bytes: utf8(page)}]);
  };
})(typeof module === "object" && module.exports ? module.exports : (window.scExerciseLink = {}));
