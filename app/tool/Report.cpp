// The report page: the trace lines and the plotted names embedded in one HTML file with its script and style.
#include "tool/Report.h"

#include "tool/ReportFrames.h"

#include <cerrno>
#include <cstring>

#include "base/Latin1.h"
#include "platform/OutputFile.h"

namespace {

// A JSON line inside a <script> element: "</" would end the element.
std::string ScriptSafe(const std::string& json) {
    // Only the less-than sign gets special treatment: a backslash is added after it, and the slash
    // itself is copied on the next turn of the loop. JSON and JavaScript both read an escaped
    // slash as a plain one, so the parsed string does not change: a</b goes out as a<\/b and is
    // read back as a</b. In JSON text a less-than sign can stand only inside a string, so the
    // added backslash never lands outside one.
    std::string out;
    for (size_t i = 0; i < json.size(); ++i) {
        // The bound is tested before the next character is read; a less-than sign that ends the
        // text is copied as it is.
        if (json[i] == '<' && i + 1 < json.size() && json[i + 1] == '/')
            out += "<\\";
        else
            out += json[i];
    }
    return out;
}

// For text between tags, which is where the title goes, in the page's title and its heading.
// Quotes pass through unchanged, so the result does not suit an attribute value.
std::string HtmlEscaped(const std::string& text) {
    std::string out;
    // Each character of the input is looked at once and the output is never read again, so the
    // ampersand that begins an entity is not escaped a second time. The last branch builds a
    // string so that the whole chain has that one type.
    for (char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

// The script reads the short keys CompactTrace writes (acts, keys, d, nofields), so a change to
// one side needs the same change in the other. On loading, expand walks the frames in order, since
// each builds on the one before, and fills in what was left out. It also keeps the whole state at
// frames 0, 64, 128 and so on; fieldsAt(130) copies the state kept for 128, then applies frames
// 129 and 130. NAMES and PLOTS must be filled with complete arrays, but FRAMES with bare objects,
// as its brackets are already here.
const char kPage[] = R"HTML(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>ludovant report: @TITLE@</title>
<style>
  body { font: 13px/1.4 sans-serif; margin: 12px; background: #f4f4f6; color: #222; }
  h1 { font-size: 17px; margin: 0 0 4px; }
  .panel { background: #fff; border: 1px solid #ccc; border-radius: 4px; padding: 8px; margin-bottom: 10px; }
  .label { font-weight: bold; margin-bottom: 4px; }
  canvas { width: 100%; display: block; cursor: crosshair; }
  #details { display: flex; gap: 16px; align-items: flex-start; }
  #details > div { flex: 1; min-width: 0; }
  table { border-collapse: collapse; width: 100%; }
  td { border-bottom: 1px solid #eee; padding: 1px 6px; font-family: monospace; white-space: nowrap; }
  td:first-child { color: #555; }
  .legend span { display: inline-block; margin-right: 14px; }
  .swatch { display: inline-block; width: 10px; height: 10px; margin-right: 4px; vertical-align: middle; }
  #fieldsbox { max-height: 420px; overflow: auto; }
</style>
</head>
<body>
<h1>@TITLE@</h1>
<div id="summary"></div>
<div class="panel">
  <div class="label">Timeline: events whose actions ran, per frame (click a frame; the arrow keys move)</div>
  <canvas id="timeline" height="110"></canvas>
  <div class="legend"><span><i class="swatch" style="background:#4a7bd0"></i>events run</span>
    <span><i class="swatch" style="background:#d04a4a"></i>scene change</span>
    <span><i class="swatch" style="background:#2a9a4a"></i>sound started</span>
    <span><i class="swatch" style="background:#e0a020"></i>objects created or deleted</span>
    <span><i class="swatch" style="background:#bbb"></i>scenes (bands)</span></div>
</div>
<div id="plots"></div>
<div class="panel" id="details"><div id="framebox"></div><div id="fieldsbox"></div></div>
<script>
'use strict';
const NAMES = @NAMES@;
const FRAMES = [
@FRAMES@
];
const PLOTS = @PLOTS@;
// Each frame holds what changed since the frame before it. This puts back each frame's scene, events and
// actions, the plotted fields' values, and the whole state every STRIDE frames, so any frame's state is at
// most STRIDE - 1 steps from one kept.
const STRIDE = 64;
const KEPT = [];
const SERIES = {};
function applyFields(state, f) {
  if (f.nofields) { state.keys = null; state.values = new Map(); }
  if (f.keys) state.keys = f.keys.map(n => NAMES[n]);
  const d = f.d || [];
  for (let j = 0; j + 1 < d.length; j += 2) state.values.set(NAMES[d[j]], d[j + 1]);
}
(function expand() {
  const last = { events: [], actions: [] };
  const state = { keys: null, values: new Map() };
  let present = new Set();
  PLOTS.forEach(name => { SERIES[name] = new Float64Array(FRAMES.length); });
  FRAMES.forEach((f, i) => {
    for (const k of ['scene', 'sceneName', 'events']) { if (k in f) last[k] = f[k]; else f[k] = last[k]; }
    if (f.acts) {
      f.actions = [];
      for (let j = 0; j + 2 < f.acts.length; j += 3)
        f.actions.push({ event: f.acts[j], action: f.acts[j + 1], name: NAMES[f.acts[j + 2]] });
      delete f.acts;
    }
    if ('actions' in f) last.actions = f.actions; else f.actions = last.actions;
    const keys = state.keys;
    applyFields(state, f);
    if (state.keys !== keys) present = new Set(state.keys || []);
    f.hasFields = state.keys !== null;
    if (i % STRIDE === 0) KEPT.push({ keys: state.keys, values: new Map(state.values) });
    PLOTS.forEach(name => { SERIES[name][i] = present.has(name) ? Number(state.values.get(name)) : NaN; });
  });
})();
// The state after frame i as [name, value] pairs in the trace's order, or null when the trace has none.
function fieldsAt(i) {
  const base = KEPT[Math.floor(i / STRIDE)];
  const state = { keys: base.keys, values: new Map(base.values) };
  for (let j = Math.floor(i / STRIDE) * STRIDE + 1; j <= i; ++j) applyFields(state, FRAMES[j]);
  return state.keys ? state.keys.map(k => [k, state.values.get(k)]) : null;
}
// (The page's drawing follows.)
let selected = 0;
const canvases = [];

function text(tag, content, parent) {
  const el = document.createElement(tag);
  el.textContent = content;
  if (parent) parent.appendChild(el);
  return el;
}

function prepare(canvas) {
  const ratio = window.devicePixelRatio || 1;
  const w = canvas.clientWidth, h = canvas.height / (canvas.dataset.ratio || 1);
  canvas.dataset.ratio = ratio;
  canvas.width = w * ratio; canvas.height = h * ratio;
  const g = canvas.getContext('2d');
  g.setTransform(ratio, 0, 0, ratio, 0, 0);
  return { g: g, w: w, h: h };
}

function xOf(i, w) { return FRAMES.length <= 1 ? w / 2 : 4 + (w - 8) * i / (FRAMES.length - 1); }

function frameAt(canvas, event) {
  const r = canvas.getBoundingClientRect();
  const x = event.clientX - r.left;
  const i = Math.round((x - 4) / (r.width - 8) * (FRAMES.length - 1));
  return Math.max(0, Math.min(FRAMES.length - 1, i));
}

function drawCursor(g, w, h) {
  g.fillStyle = 'rgba(0,0,0,0.55)';
  g.fillRect(xOf(selected, w) - 0.5, 0, 1, h);
}

function drawTimeline() {
  const c = document.getElementById('timeline');
  const { g, w, h } = prepare(c);
  g.clearRect(0, 0, w, h);
  let most = 1;
  FRAMES.forEach(f => { most = Math.max(most, (f.events || []).length); });
  const bar = Math.max(1, (w - 8) / Math.max(1, FRAMES.length));
  FRAMES.forEach((f, i) => {
    const x = xOf(i, w);
    if (f.scene % 2) { g.fillStyle = '#eee'; g.fillRect(x - bar / 2, 0, bar, h); }
    const n = (f.events || []).length;
    g.fillStyle = '#4a7bd0';
    g.fillRect(x - bar / 2, h - 22 - (h - 30) * n / most, bar, (h - 30) * n / most);
    if (f.sceneChange) { g.fillStyle = '#d04a4a'; g.fillRect(x - 1, 0, 2, h - 18); }
    if ((f.sounds || []).length) { g.fillStyle = '#2a9a4a'; g.fillRect(x - 1.5, h - 16, 3, 6); }
    if ((f.created || []).length || (f.deleted || []).length) { g.fillStyle = '#e0a020'; g.fillRect(x - 1.5, h - 8, 3, 6); }
  });
  g.fillStyle = '#555'; g.font = '11px sans-serif';
  g.fillText('most: ' + most + ' events', 6, 11);
  drawCursor(g, w, h);
}

function drawPlot(c, name) {
  const { g, w, h } = prepare(c);
  g.clearRect(0, 0, w, h);
  let lo = Infinity, hi = -Infinity;
  SERIES[name].forEach(v => { if (isFinite(v)) { lo = Math.min(lo, v); hi = Math.max(hi, v); } });
  g.font = '11px sans-serif'; g.fillStyle = '#555';
  if (lo > hi) { g.fillText(name + ': no value in the trace (run --trace-fields?)', 6, 14); return; }
  if (lo === hi) { lo -= 1; hi += 1; }
  const y = v => h - 6 - (h - 20) * (v - lo) / (hi - lo);
  g.strokeStyle = '#6a3fb0'; g.lineWidth = 1.5; g.beginPath();
  let drawing = false;
  SERIES[name].forEach((v, i) => {
    if (!isFinite(v)) { drawing = false; return; }
    if (drawing) g.lineTo(xOf(i, w), y(v)); else g.moveTo(xOf(i, w), y(v));
    drawing = true;
  });
  g.stroke();
  g.fillText(hi.toPrecision(6) + ' ', 6, 12);
  g.fillText(lo.toPrecision(6), 6, h - 8);
  const v = SERIES[name][selected];
  drawCursor(g, w, h);
  g.fillStyle = '#222';
  g.fillText(name + ' = ' + (isFinite(v) ? v : '(none)') + ' at frame ' + FRAMES[selected].frame, w / 2 - 60, 12);
}

function showFrame() {
  const f = FRAMES[selected];
  const box = document.getElementById('framebox');
  box.innerHTML = '';
  text('div', 'Frame ' + f.frame + ' — scene ' + f.scene + ' "' + (f.sceneName || '') + '"' + (f.quit ? ' — quit' : ''),
       box).className = 'label';
  const t = document.createElement('table');
  const row = (k, v) => { const r = t.insertRow(); r.insertCell().textContent = k; r.insertCell().textContent = v; };
  row('events run', (f.events || []).join(' ') || 'none');
  (f.actions || []).forEach(a => row('  event ' + a.event + ', action ' + a.action, a.name));
  row('sounds started', (f.sounds || []).join(', ') || 'none');
  row('created', (f.created || []).join(', ') || 'none');
  row('deleted', (f.deleted || []).join(', ') || 'none');
  if (f.sceneChange) row('scene asked', f.sceneChange.to + (f.sceneChange.found ? '' : ' (no such scene)'));
  box.appendChild(t);
  const fields = document.getElementById('fieldsbox');
  fields.innerHTML = '';
  text('div', 'State after the frame', fields).className = 'label';
  const state = fieldsAt(selected);
  if (!state) { text('div', 'No state in this trace: run it with --trace-fields (or run --report).', fields); return; }
  const ft = document.createElement('table');
  state.forEach(([k, v]) => {
    const r = ft.insertRow(); r.insertCell().textContent = k; r.insertCell().textContent = v;
  });
  fields.appendChild(ft);
}

function redraw() {
  drawTimeline();
  canvases.forEach(p => drawPlot(p.canvas, p.name));
  showFrame();
}

function select(i) { selected = Math.max(0, Math.min(FRAMES.length - 1, i)); redraw(); }

(function () {
  const scenes = new Set(FRAMES.map(f => f.sceneName));
  document.getElementById('summary').textContent = FRAMES.length + ' frames (' + FRAMES[0].frame + ' to ' +
    FRAMES[FRAMES.length - 1].frame + '), scenes: ' + Array.from(scenes).join(', ');
  const plots = document.getElementById('plots');
  PLOTS.forEach(name => {
    const panel = document.createElement('div'); panel.className = 'panel';
    text('div', name, panel).className = 'label';
    const c = document.createElement('canvas'); c.height = 90; panel.appendChild(c);
    plots.appendChild(panel);
    canvases.push({ canvas: c, name: name });
  });
  [document.getElementById('timeline')].concat(canvases.map(p => p.canvas)).forEach(c =>
    c.addEventListener('click', e => select(frameAt(c, e))));
  document.addEventListener('keydown', e => {
    if (e.key === 'ArrowRight') select(selected + 1);
    if (e.key === 'ArrowLeft') select(selected - 1);
  });
  window.addEventListener('resize', redraw);
  const at = Number(new URLSearchParams(location.search).get('frame'));
  select(at ? FRAMES.findIndex(f => f.frame >= at) : 0);
})();
</script>
</body>
</html>
)HTML";

// The page with each @MARK@ of it replaced, in one pass over the page alone, so a game's text that happens to
// read like a mark is never taken for one.
std::string Filled(const std::string& page, const std::vector<std::pair<std::string, std::string>>& marks) {
    // The output is only appended to and the scan never goes back over it. A mark may stand in the
    // page more than once, as the title's does, and each place is filled.
    std::string out;
    // The loop header has no step: each turn moves forward either by a whole mark or by one
    // character. A mark must therefore not be empty, and must begin with the at sign, or it would
    // never be found.
    for (size_t at = 0; at < page.size();) {
        bool replaced = false;
        // The marks are compared only at an at sign, in the order given, and the first that
        // matches wins. Near the end of the page compare sees just the characters that remain, so
        // a cut-off mark is unequal and nothing is read past the end.
        if (page[at] == '@')
            for (const auto& [mark, by] : marks)
                if (page.compare(at, mark.size(), mark) == 0) {
                    out += by;
                    // Steps over the mark in the page, whatever the length of the text put in: the
                    // title's mark, found at 100, has 7 characters, so the scan goes on at 107.
                    at += mark.size();
                    replaced = true;
                    break;
                }
        // An at sign that begins no known mark ends up here too and is copied like any other
        // character.
        if (!replaced)
            out += page[at++];
    }
    return out;
}

} // namespace

// The whole page is built in memory first: the trace is compacted, each value is escaped for the
// place it takes, the marks are filled, and only the last step touches the disk.
bool WriteReport(const std::string& path, const std::string& title, const std::vector<std::string>& traceLines,
                 const std::vector<std::string>& plots, std::string& error, size_t* framesKept) {
    // Its three results are used apart: the count goes to the caller, the table of names and the
    // frames go into the page. Frames refer to names by their position in that table, so both must
    // come from the same call.
    const CompactFrames compact = CompactTrace(traceLines);
    // Set before the page is written, so the caller has the count even when the writing then
    // fails.
    if (framesKept)
        *framesKept = compact.kept;
    // The list starts as a lone bracket, so a size above 1 means a name is already there and a
    // comma is due. Without plots it closes as an empty array, and the page then makes no plot
    // panels.
    std::string plotList = "[";
    // The script looks each plotted name up among the field names of the frames, so the two must
    // read the same once parsed. A name no frame has is no error: its values are all NaN and its
    // panel says that the trace holds no value for it.
    for (const std::string& p : plots)
        plotList += (plotList.size() > 1 ? ", " : "") + ScriptSafe(Utf8JsonQuoted(p));
    plotList += "]";
    // The title lands in HTML text and the other three in the script, hence the two kinds of
    // escaping. Escaping comes before filling: done on the finished page, it would also change the
    // page's own closing tags. The order of the pairs does not matter, as no mark is the beginning
    // of another.
    const std::string page = Filled(kPage, {{"@TITLE@", HtmlEscaped(title)},
                                            {"@PLOTS@", plotList},
                                            {"@NAMES@", ScriptSafe(compact.table)},
                                            {"@FRAMES@", ScriptSafe(compact.frames)}});
    // A failure here is the only one the function reports; trace lines that could not be parsed
    // show up only as a lower count.
    return WriteFileAtomically(path, page, &error);
}
