// The four plot panels of a report against t, as the printout converter's PDF
// has them, drawn as plain SVG: titles, keys, a grid with ticks and labels,
// and a curve per value with a mark at each step when there are few. What
// is drawn comes from the module (web/module.js): the plot layout
// (panels, curves, styles, grid) and, as the report is printed, the axes
// and the new points of its curves (tools.printoutUpdate). A panel extends
// its curves by the new points; only a change of its axes moves them all.
// Its title is the page's word "plot-ID" (web/words.js) for the panel's id.
"use strict";
(function() {
  var NS = "http://www.w3.org/2000/svg";
  var W = 460, H = 240, LEFT = 56, RIGHT = W - 16, TOP = 36, BOTTOM = H - 32;
  var round = function(n) { return Math.round(n * 100) / 100; };

  function el(name, attrs, text) {
    var e = document.createElementNS(NS, name);
    for (var k in attrs) e.setAttribute(k, attrs[k]);
    if (text !== undefined) e.textContent = text;
    return e;
  }
  var sameTicks = function(a, b) { return a && a.first === b.first && a.last === b.last && a.step === b.step; };

  // One panel of the layout `layout` (for its styles and grid) and
  // its entry `panel`: an <svg> in a <div class="plot">.
  function Panel(layout, panel) {
    this.layout = layout;
    this.panel = panel;
    var svg = this.svg = el("svg", {viewBox: "0 0 " + W + " " + H, role: "img",
                                    "font-family": "DejaVu Sans, sans-serif", "font-size": "10"});
    this.title = el("text", {x: 8, y: 14, "font-size": "11.5", "font-weight": "600"});
    svg.append(this.title);
    this.retitle();
    // The key, right-aligned under the title: a stroke of each curve's style and its name.
    var keyX = RIGHT;
    for (var i = panel.curves.length - 1; i >= 0; --i) {
      var name = panel.curves[i], style = layout.styles[i];
      keyX -= 6.2 * name.length;
      svg.append(el("text", {x: round(keyX), y: 28, "font-size": "10"}, name));
      keyX -= 24;
      svg.append(el("line", {x1: round(keyX), y1: 24.5, x2: round(keyX + 20), y2: 24.5, stroke: style.colour,
                                  "stroke-width": 1.6, "stroke-dasharray": style.dash.join(" ")}));
      keyX -= 12;
    }
    this.axes = el("g");
    svg.append(this.axes);
    svg.append(el("rect", {x: LEFT, y: TOP, width: RIGHT - LEFT, height: BOTTOM - TOP, fill: "none",
                                stroke: "#000", "stroke-width": 0.9}));
    svg.append(el("text", {x: (LEFT + RIGHT) / 2, y: H - 6, "text-anchor": "middle", "font-size": "11.5"}, "t"));
    svg.append(el("text", {transform: "translate(13 " + (TOP + BOTTOM) / 2 + ") rotate(-90)",
                                "text-anchor": "middle", "font-size": "11.5"}, panel.y));
    var group = el("g", {fill: "none", "stroke-width": 1.3, "stroke-linejoin": "round"});
    this.curves = panel.curves.map(function(name, i) {
      var style = layout.styles[i];
      var line = el("polyline", {points: "", stroke: style.colour, "stroke-dasharray": style.dash.join(" "),
                                 "data-label": name});
      var marks = el("g", {fill: style.colour, stroke: "none"});
      group.append(line, marks);
      return {line: line, marks: marks, runs: [], first: null, last: null};
    });
    svg.append(group);
    this.element = document.createElement("div");
    this.element.className = "plot";
    this.element.append(svg);
  }

  // The title in the page's language.
  Panel.prototype.retitle = function() {
    var title = scLanguage.word("plot-" + this.panel.id);
    this.title.textContent = title;
    this.svg.setAttribute("aria-label", scLanguage.word("plot-against-t", {title: title}));
  };

  Panel.prototype.X = function(t) { return LEFT + (t - this.t.first) / (this.t.last - this.t.first) * (RIGHT - LEFT); };
  Panel.prototype.Y = function(v) { return BOTTOM - (v - this.v.first) / (this.v.last - this.v.first) * (BOTTOM - TOP); };

  // The grid, the ticks and their labels of the axes t and v.
  Panel.prototype.drawAxes = function(t, v) {
    this.t = t;
    this.v = v;
    var axes = el("g", {"stroke-width": 0.5});
    var labelsX = el("g", {"text-anchor": "middle"}), labelsY = el("g", {"text-anchor": "end"});
    for (var k = 0; k < t.labels.length; ++k) {
      var x = round(this.X(t.first + k * t.step));
      axes.append(el("line", {x1: x, y1: TOP, x2: x, y2: BOTTOM, stroke: this.layout.grid}));
      axes.append(el("line", {x1: x, y1: BOTTOM, x2: x, y2: BOTTOM + 3, stroke: "#000"}));
      labelsX.append(el("text", {x: x, y: BOTTOM + 13}, t.labels[k]));
    }
    for (k = 0; k < v.labels.length; ++k) {
      var value = v.first + k * v.step, y = round(this.Y(value));
      var zero = Math.abs(value) < v.step * 1e-6;
      axes.append(el("line", {x1: LEFT, y1: y, x2: RIGHT, y2: y, stroke: zero ? this.layout.zero : this.layout.grid}));
      axes.append(el("line", {x1: LEFT - 3, y1: y, x2: LEFT, y2: y, stroke: "#000"}));
      labelsY.append(el("text", {x: LEFT - 5, y: round(y + 3.5)}, v.labels[k]));
    }
    var all = el("g");
    all.append(axes, labelsX, labelsY);
    this.svg.replaceChild(all, this.axes);
    this.axes = all;
    // For scripts: the scale of the curves' y, as value first, last at y bottom, top.
    var scale = [v.first, v.last, BOTTOM, TOP].join(" ");
    this.curves.forEach(function(c) { c.line.setAttribute("data-scale", scale); });
  };

  Panel.prototype.point = function(t, v) {
    var p = this.svg.createSVGPoint();
    p.x = round(this.X(t));
    p.y = round(this.Y(v));
    return p;
  };

  // A curve's points: its first step, each run's two, its last step.
  Panel.prototype.drawCurve = function(c) {
    var xy = [round(this.X(c.first[0])) + "," + round(this.Y(c.first[1]))];
    for (var i = 0; i < c.runs.length; i += 2) xy.push(round(this.X(c.runs[i])) + "," + round(this.Y(c.runs[i + 1])));
    xy.push(round(this.X(c.last[0])) + "," + round(this.Y(c.last[1])));
    c.line.setAttribute("points", xy.join(" "));
  };

  // What the module sent for this panel: its axes and the curves' points
  // from run `from` on; `steps` marked each when there are few.
  Panel.prototype.update = function(news, from, steps) {
    var moved = !sameTicks(this.t, news.t) || !sameTicks(this.v, news.v);
    if (moved) this.drawAxes(news.t, news.v);
    var self = this;
    news.curves.forEach(function(n, i) {
      var c = self.curves[i];
      var kept = Math.min(c.runs.length, 4 * from);
      if (moved || from === 0 || c.first === null) {
        c.runs = c.runs.slice(0, kept).concat(n.runs);
        c.first = n.first;
        c.last = n.last;
        self.drawCurve(c);
      } else {  // the points of the runs from `from` on, and the last step, anew
        var list = c.line.points;
        for (var drop = (c.runs.length - kept) / 2 + 1; drop > 0 && list.numberOfItems > 0; --drop)
          list.removeItem(list.numberOfItems - 1);
        c.runs.length = kept;
        for (var k = 0; k < n.runs.length; k += 2) {
          c.runs.push(n.runs[k], n.runs[k + 1]);
          list.appendItem(self.point(n.runs[k], n.runs[k + 1]));
        }
        c.last = n.last;
        list.appendItem(self.point(c.last[0], c.last[1]));
      }
      c.marks.textContent = "";
      if (steps <= self.layout.marked) {  // each run is one step
        for (k = 0; k < c.runs.length; k += 4) {
          c.marks.append(el("circle", {cx: round(self.X(c.runs[k])), cy: round(self.Y(c.runs[k + 1])), r: 1.9}));
        }
      }
    });
  };

  // The panels of one report, drawn by the layout `layout`
  // (tools.plotLayout()); `elements` are their <div class="plot">s.
  function Report(layout) {
    this.panels = layout.panels.map(function(panel) { return new Panel(layout, panel); });
    this.elements = this.panels.map(function(p) { return p.element; });
  }
  Report.prototype.retitle = function() { this.panels.forEach(function(p) { p.retitle(); }); };
  // A report's news from tools.printoutUpdate().
  Report.prototype.update = function(news) {
    if (!news.panels) return;
    for (var i = 0; i < this.panels.length; ++i) this.panels[i].update(news.panels[i], news.from, news.blocks);
  };

  window.scPlots = {Report: Report};
})();
