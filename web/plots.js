// The four plot panels of a report against t, as the printout converter's PDF
// has them, drawn as plain SVG: titles, keys, a grid with ticks and labels,
// and a curve per value with a mark at each step when there are few. The
// values come from the converter's parser in the program's module.
"use strict";
(function() {
  var NS = "http://www.w3.org/2000/svg";
  var PANELS = [
    {title: "plot-b-m", y: "V, W", labels: ["Vb", "Vm", "Wb", "Wm"]},  // titles: web/words.js
    {title: "plot-m-parts", y: "W", labels: ["Wmt", "Wmn"]},
    {title: "plot-c-velocity", y: "V", labels: ["Vrc", "Vc"]},
    {title: "plot-c-acceleration", y: "W", labels: ["Wrc", "Wcor", "Wc"]},
  ];
  // Colours and dashes told apart also in grey print.
  var STYLES = [
    {colour: "#0d40cc", dash: ""},
    {colour: "#d91a1a", dash: "6 3"},
    {colour: "#008c33", dash: "1.2 2.4"},
    {colour: "#e68c00", dash: "7 2.5 1.2 2.5"},
  ];
  var W = 460, H = 240, LEFT = 56, RIGHT = W - 16, TOP = 36, BOTTOM = H - 32;

  function niceTicks(lo, hi, target) {
    if (!(hi - lo > Math.max(Math.abs(lo), Math.abs(hi)) * 1e-9)) {  // one value: a span around it
      var half = lo === 0 ? 1 : Math.abs(lo) * 0.1;
      lo -= half;
      hi += half;
    }
    var raw = (hi - lo) / target;
    var power = Math.pow(10, Math.floor(Math.log10(raw)));
    var f = raw / power;
    var step = (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * power;
    return {step: step, first: Math.floor(lo / step + 1e-9) * step, last: Math.ceil(hi / step - 1e-9) * step};
  }

  function tickLabel(v, ticks) {
    if (Math.abs(v) < ticks.step * 1e-6) v = 0;
    var magnitude = Math.max(Math.abs(ticks.first), Math.abs(ticks.last));
    if (magnitude >= 1e6 || ticks.step < 1e-4) {
      var digits = Math.min(15, Math.max(1, Math.ceil(Math.log10(magnitude / ticks.step)) + 1));
      return Number(v.toPrecision(digits)).toString();
    }
    return v.toFixed(Math.max(0, Math.ceil(-Math.log10(ticks.step) - 1e-9)));
  }

  function el(name, attrs, text) {
    var e = document.createElementNS(NS, name);
    for (var k in attrs) e.setAttribute(k, attrs[k]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // One panel: an <svg> of the blocks' values (arrays in the order of
  // `labels`) under the panel's labels against t.
  function panel(layout, blocks, labels) {
    var column = function(name) { return labels.indexOf(name); };
    var it = column("t");
    var columns = layout.labels.map(column);
    var tLo = Infinity, tHi = -Infinity, vLo = Infinity, vHi = -Infinity;
    blocks.forEach(function(b) {
      tLo = Math.min(tLo, b[it]);
      tHi = Math.max(tHi, b[it]);
      columns.forEach(function(c) {
        vLo = Math.min(vLo, b[c]);
        vHi = Math.max(vHi, b[c]);
      });
    });
    var room = (vHi - vLo) * 0.04;  // no curve runs along the frame
    var xt = niceTicks(tLo, tHi, 8), yt = niceTicks(vLo - room, vHi + room, 5);
    var X = function(t) { return LEFT + (t - xt.first) / (xt.last - xt.first) * (RIGHT - LEFT); };
    var Y = function(v) { return BOTTOM - (v - yt.first) / (yt.last - yt.first) * (BOTTOM - TOP); };
    var r = function(n) { return Math.round(n * 100) / 100; };

    var title = scLanguage.word(layout.title);
    var svg = el("svg", {viewBox: "0 0 " + W + " " + H, role: "img",
                         "aria-label": scLanguage.word("plot-against-t", {title: title}),
                         "font-family": "DejaVu Sans, sans-serif", "font-size": "10"});
    svg.appendChild(el("text", {x: 8, y: 14, "font-size": "11.5", "font-weight": "600"}, title));
    // The key, right-aligned under the title: a stroke of each curve's style and its name.
    var keyX = RIGHT;
    for (var i = layout.labels.length - 1; i >= 0; --i) {
      var name = layout.labels[i];
      keyX -= 6.2 * name.length;
      svg.appendChild(el("text", {x: r(keyX), y: 28, "font-size": "10"}, name));
      keyX -= 24;
      svg.appendChild(el("line", {x1: r(keyX), y1: 24.5, x2: r(keyX + 20), y2: 24.5, stroke: STYLES[i].colour,
                                  "stroke-width": 1.6, "stroke-dasharray": STYLES[i].dash}));
      keyX -= 12;
    }
    var grid = el("g", {"stroke-width": 0.5});
    var labelsX = el("g", {"text-anchor": "middle"}), labelsY = el("g", {"text-anchor": "end"});
    var nx = Math.round((xt.last - xt.first) / xt.step), ny = Math.round((yt.last - yt.first) / yt.step);
    for (var k = 0; k <= nx; ++k) {
      var t = xt.first + k * xt.step, x = r(X(t));
      grid.appendChild(el("line", {x1: x, y1: TOP, x2: x, y2: BOTTOM, stroke: "#d9d9d9"}));
      grid.appendChild(el("line", {x1: x, y1: BOTTOM, x2: x, y2: BOTTOM + 3, stroke: "#000"}));
      labelsX.appendChild(el("text", {x: x, y: BOTTOM + 13}, tickLabel(t, xt)));
    }
    for (k = 0; k <= ny; ++k) {
      var v = yt.first + k * yt.step, y = r(Y(v));
      var zero = Math.abs(v) < yt.step * 1e-6;
      grid.appendChild(el("line", {x1: LEFT, y1: y, x2: RIGHT, y2: y, stroke: zero ? "#8c8c8c" : "#d9d9d9"}));
      grid.appendChild(el("line", {x1: LEFT - 3, y1: y, x2: LEFT, y2: y, stroke: "#000"}));
      labelsY.appendChild(el("text", {x: LEFT - 5, y: r(y + 3.5)}, tickLabel(v, yt)));
    }
    svg.appendChild(grid);
    svg.appendChild(labelsX);
    svg.appendChild(labelsY);
    svg.appendChild(el("rect", {x: LEFT, y: TOP, width: RIGHT - LEFT, height: BOTTOM - TOP, fill: "none",
                                stroke: "#000", "stroke-width": 0.9}));
    svg.appendChild(el("text", {x: (LEFT + RIGHT) / 2, y: H - 6, "text-anchor": "middle", "font-size": "11.5"}, "t"));
    svg.appendChild(el("text", {transform: "translate(13 " + (TOP + BOTTOM) / 2 + ") rotate(-90)",
                                "text-anchor": "middle", "font-size": "11.5"}, layout.y));
    // The curves; each keeps its values and the scale, for scripts.
    var curves = el("g", {fill: "none", "stroke-width": 1.3, "stroke-linejoin": "round"});
    columns.forEach(function(c, i) {
      var points = blocks.map(function(b) { return r(X(b[it])) + "," + r(Y(b[c])); });
      curves.appendChild(el("polyline", {
        points: points.join(" "), stroke: STYLES[i].colour, "stroke-dasharray": STYLES[i].dash,
        "data-label": layout.labels[i], "data-values": blocks.map(function(b) { return b[c]; }).join(" "),
        "data-scale": [yt.first, yt.last, BOTTOM, TOP].join(" "),
      }));
      if (blocks.length <= 40) {
        var marks = el("g", {fill: STYLES[i].colour, stroke: "none"});
        blocks.forEach(function(b) { marks.appendChild(el("circle", {cx: r(X(b[it])), cy: r(Y(b[c])), r: 1.9})); });
        curves.appendChild(marks);
      }
    });
    svg.appendChild(curves);
    return svg;
  }

  // The panels of one report (its whole blocks), each in a <div class="plot">.
  function reportPanels(blocks, labels) {
    return PANELS.map(function(layout) {
      var div = document.createElement("div");
      div.className = "plot";
      div.appendChild(panel(layout, blocks, labels));
      return div;
    });
  }

  window.scPlots = {reportPanels: reportPanels};
})();
