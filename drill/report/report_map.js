"use strict";
const report = JSON.parse(document.getElementById("report-data").textContent);
const SVG = "http://www.w3.org/2000/svg";
const SIZE = 1000;
// Room around the stations for their rings and the texts beside them.
const MARGIN = 30;
const stations = report.network.stations;
const byCall = new Map(stations.map(s => [s.callsign, s]));
// Each message type its own colour, told apart at a glance and from the
// stations' own green and red: a coordinator reads a regional all-clear and
// a country-wide one as different things.
const typeColours = { A: "#1565c0", B: "#00acc1", C: "#ff8f00", D: "#ad1457", E: "#9e9d24",
                      F: "#4e342e", "?": "#7e57c2" };
function colourOf(type) { return typeColours[type] || typeColours["?"]; }
const nodes = new Map();
let current = 0, timer = null;

function element(name, attributes, parent) {
  const made = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
  if (parent) parent.appendChild(made);
  return made;
}

function html(tag, text, parent, className) {
  const made = document.createElement(tag);
  if (text !== undefined) made.textContent = text;
  if (className) made.className = className;
  if (parent) parent.appendChild(made);
  return made;
}

function place(callsign) {
  const s = byCall.get(callsign);
  return s ? [s.x * SIZE, s.y * SIZE] : null;
}

// Stations named in a failure's text, so that the map can mark them.
function namedIn(text) {
  return (text.match(/[A-Z0-9]{3,6}/g) || []).filter(word => byCall.has(word));
}

function weakSets() {
  const w = report.weakPoints, links = new Set(), names = new Set();
  if (!w) return { links, names };
  for (const [a, b] of w.oneSided) links.add(a + "-" + b).add(b + "-" + a);
  for (const p of w.outOfStep) links.add(p.sender + "-" + p.holder).add(p.holder + "-" + p.sender);
  for (const c of w.cutStations) names.add(c.lost);
  for (const c of w.cutLinks) links.add(c.lost);
  for (const s of w.otherPasswordFile) names.add(s);
  for (const [s] of w.otherCodeIndex) names.add(s);
  return { links, names };
}

function drawNetwork() {
  const links = document.getElementById("links"), group = document.getElementById("stations");
  const cut = new Set(report.without.links.map(([a, b]) => a + "-" + b));
  const weak = weakSets();
  for (const link of report.network.links) {
    const a = place(link.a), b = place(link.b);
    const line = element("line", { x1: a[0], y1: a[1], x2: b[0], y2: b[1], class: "link",
                                   "data-a": link.a, "data-b": link.b }, links);
    if (!link.both) line.classList.add("one-sided");
    if (cut.has(link.a + "-" + link.b) || cut.has(link.b + "-" + link.a)) line.classList.add("cut");
    if (weak.links.has(link.a + "-" + link.b) || weak.links.has(link.b + "-" + link.a))
      line.classList.add("weak");
    element("title", {}, line).textContent =
      link.a + " \u2013 " + link.b + (link.both ? "" : " (only " + link.a + " lists it)");
  }
  const radius = stations.length > 200 ? 5 : stations.length > 40 ? 8 : 16;
  const font = stations.length > 40 ? 11 : 22;
  for (const s of stations) {
    const g = element("g", { class: "station", "data-callsign": s.callsign,
                             transform: `translate(${s.x * SIZE},${s.y * SIZE})` }, group);
    if (weak.names.has(s.callsign)) g.classList.add("weak");
    element("circle", { r: radius }, g);
    // The texts stand on the side towards the middle of the map, so that a
    // station at its edge keeps its name inside whatever the window's size.
    const left = s.x > 0.5, above = s.y > 0.5;
    const side = { x: left ? -(radius + 3) : radius + 3, "text-anchor": left ? "end" : "start" };
    const label = element("text", { ...side, y: above ? -font * 0.6 : font * 0.35,
                                    "font-size": font }, g);
    label.textContent = s.callsign;
    const index = element("text", { ...side, y: above ? -font * 1.5 : font * 1.3, class: "index",
                                    "font-size": font * 0.8 }, g);
    const title = element("title", {}, g);
    nodes.set(s.callsign, { g, index, title });
  }
  if (stations.length > 60) document.getElementById("map").classList.add("small-labels");
}

// The calls of a step in the order of their times; the messages appear in
// that order, so the alarm is seen spreading over its links.
// A browser draws a few thousand arrows at once; a flood through thousands
// of stations has more, and the first ones in time are drawn.
const MOST_DRAWN = 2000;
let drawn = 0, messages = 0;

function drawMessages(step) {
  const group = document.getElementById("messages");
  group.replaceChildren();
  const seen = new Set();
  drawn = messages = 0;
  const times = [...new Set(step.calls.map(call => call.time))].sort();
  const delay = time => (times.indexOf(time) / Math.max(1, times.length - 1)) * 2;
  for (const call of step.calls) {
    for (const m of call.messages) {
      const a = place(m.from), b = place(m.to), key = m.from + ">" + m.to + m.type;
      if (!a || !b || seen.has(key)) continue;
      seen.add(key);
      if (++messages > MOST_DRAWN) continue;
      ++drawn;
      // A slight bend tells the two directions of a link apart.
      const mx = (a[0] + b[0]) / 2 + (b[1] - a[1]) * 0.12, my = (a[1] + b[1]) / 2 - (b[0] - a[0]) * 0.12;
      const path = element("path", { d: `M${a[0]},${a[1]} Q${mx},${my} ${b[0]},${b[1]}`,
                                     class: "message" + (m.carried ? "" : " refused"),
                                     stroke: colourOf(m.type),
                                     "marker-end": "url(#arrow-" + m.type + ")",
                                     "data-from": m.from, "data-to": m.to, "data-type": m.type }, group);
      path.style.animationDelay = delay(call.time).toFixed(2) + "s";
      element("title", {}, path).textContent =
        `${call.time} ${m.kind} from ${m.from} to ${m.to}` + (m.carried ? "" : ` (${m.fate})`);
    }
  }
}

function markers() {
  const defs = element("defs", {}, document.getElementById("map"));
  const legend = document.getElementById("message-legend");
  const kinds = new Map();
  for (const step of report.steps)
    for (const call of step.calls) for (const m of call.messages) kinds.set(m.type, m.kind);
  for (const [type, kind] of [...kinds].sort()) {
    const colour = colourOf(type);
    const marker = element("marker", { id: "arrow-" + type, viewBox: "0 0 10 10", refX: 14, refY: 5,
                                       markerWidth: 6, markerHeight: 6, orient: "auto-start-reverse" }, defs);
    element("path", { d: "M0,0 L10,5 L0,10 z", fill: colour }, marker);
    const span = html("span", "message " + type + ": " + kind, legend);
    span.style.setProperty("--c", colour);
  }
}

function showStations(step) {
  const trouble = new Set(namedIn(step.failure));
  const reached = reachedIn(step);
  for (const call of step.calls) if (call.problems.length) trouble.add(call.station);
  for (const [callsign, node] of nodes) {
    const state = step.stations[callsign];
    const mode = state ? state.mode : "";
    node.g.setAttribute("data-mode", mode);
    node.g.classList.toggle("odd", state !== undefined && mode !== "HAM" && mode !== "RAVA" && mode !== "DOWN");
    node.g.classList.toggle("off-air", state !== undefined && !state.onAir);
    node.g.classList.toggle("trouble", trouble.has(callsign));
    const holding = state ? state.ordinary.heldNow : 0;
    node.g.classList.toggle("holding", holding > 0);
    node.g.style.display = state ? "" : "none";  // a station not yet made
    const r = reached.get(callsign);
    node.index.textContent = state ? "index " + state.codeIndex + (r ? " \u00B7 " + r.time : "") +
      (holding ? ` \u00B7 ${holding} held` : "") : "";
    node.title.textContent = state
      ? `${callsign}: ${mode}, code index ${state.codeIndex}${state.onAir ? "" : ", off the air"}` +
        (r ? `; reached at ${r.time} by ${r.kind} from ${r.from}` : "") +
        (holding ? `; ${holding} users' messages set aside` : "")
      : callsign;
  }
}

// Each station that a message reached in the step: when first, and from whom.
function reachedIn(step) {
  const reached = new Map();
  for (const call of step.calls) {
    const match = /^server: (.*) from (\S+)/.exec(call.call);
    if (match && !reached.has(call.station))
      reached.set(call.station, { time: call.time, kind: match[1].replace(/, late$/, ""), from: match[2] });
  }
  return reached;
}

function showDetail(step) {
  document.getElementById("step-title").textContent =
    `Step ${step.index}: ${step.text}` + (step.exercise ? ` (${step.exercise}:${step.line})` : "");
  const body = document.getElementById("step-body");
  body.replaceChildren();
  if (step.failure) html("p", "FAILED: " + step.failure, body, "failure");
  const modes = {};
  for (const state of Object.values(step.stations)) modes[state.mode] = (modes[state.mode] || 0) + 1;
  html("p", Object.entries(modes).map(([m, n]) => `${n} ${m}`).join(", "), body);
  ordinaryInStep(step, body);
  if (messages > drawn) html("p", `The map draws the first ${drawn} of the step's ${messages} messages.`, body);
  const reached = reachedIn(step);
  if (reached.size) {
    html("p", `Reached, in order (${reached.size} stations):`, body);
    const order = html("ol", undefined, body, "reached");
    for (const [station, r] of reached)
      html("li", `${r.time} ${station}: ${r.kind} from ${r.from}`, order);
  }
  if (!step.calls.length) return;
  html("p", `${step.calls.length} calls:`, body);
  const list = html("ul", undefined, body);
  for (const call of step.calls.slice(0, 200)) {
    const sent = call.sent.length ? " \u2192 " + call.sent.join(", ") : "";
    html("li", `${call.time} ${call.station}: ${call.call}, exit ${call.status}${sent}` +
         (call.note ? ` [${call.note}]` : ""), list);
    for (const problem of call.problems) html("li", problem, list, "problem");
  }
  if (step.calls.length > 200) html("li", `\u2026 and ${step.calls.length - 200} more`, list);
}

// What the step's switches did with the users' mail, and what lies set
// aside once it is done: mail that reaches no one until a release.
function ordinaryInStep(step, body) {
  const rows = Object.entries(step.stations).filter(([, s]) => s.ordinary.held || s.ordinary.released || s.ordinary.heldNow);
  if (!rows.length) return;
  html("p", "Users' ordinary mail:", body);
  const list = html("ul", undefined, body);
  list.id = "ordinary-step";
  for (const [callsign, s] of rows) {
    const o = s.ordinary;
    const li = html("li", `${callsign}: ${o.held} set aside, ${o.released} given back` +
                    (o.heldNow ? `; ${o.heldNow} held` : ""), list, o.heldNow ? "holding" : "");
    li.setAttribute("data-callsign", callsign);
  }
}

function show(index) {
  current = Math.max(0, Math.min(report.steps.length - 1, index));
  const step = report.steps[current];
  showStations(step);
  drawMessages(step);
  showDetail(step);
  document.getElementById("slider").value = current;
  document.getElementById("step-label").textContent = `${current} / ${report.steps.length - 1}`;
  document.querySelectorAll("#steps li").forEach((li, i) => li.classList.toggle("current", i === current));
  // The list scrolls to the step; the page itself stays where it is.
  const list = document.getElementById("steps"), li = list.children[current];
  if (li && (li.offsetTop < list.scrollTop || li.offsetTop + li.offsetHeight > list.scrollTop + list.clientHeight))
    list.scrollTop = li.offsetTop - list.clientHeight / 2;
  document.body.setAttribute("data-step", current);
  history.replaceState(null, "", "#step=" + current);
}

function listSteps() {
  const list = document.getElementById("steps");
  report.steps.forEach((step, i) => {
    const li = html("li", `${i}. ${step.text}`, list, step.failure ? "failed" : "");
    li.title = step.failure || step.text;
    li.addEventListener("click", () => { stop(); show(i); });
  });
  const slider = document.getElementById("slider");
  slider.max = report.steps.length - 1;
  slider.addEventListener("input", () => { stop(); show(Number(slider.value)); });
}

function stop() {
  if (timer) clearInterval(timer);
  timer = null;
  document.getElementById("play").textContent = "play";
}

function play() {
  if (timer) return stop();
  if (current >= report.steps.length - 1) show(0);
  document.getElementById("play").textContent = "pause";
  timer = setInterval(() => {
    if (current >= report.steps.length - 1) return stop();
    show(current + 1);
  }, 1200);
}

function controls() {
  const on = (id, f) => document.getElementById(id).addEventListener("click", f);
  on("first", () => { stop(); show(0); });
  on("previous", () => { stop(); show(current - 1); });
  on("next", () => { stop(); show(current + 1); });
  on("last", () => { stop(); show(report.steps.length - 1); });
  on("play", play);
  document.addEventListener("keydown", event => {
    if (event.target.tagName === "INPUT") return;
    const keys = { ArrowLeft: () => show(current - 1), ArrowRight: () => show(current + 1),
                   Home: () => show(0), End: () => show(report.steps.length - 1), " ": play };
    if (keys[event.key]) { event.preventDefault(); if (event.key !== " ") stop(); keys[event.key](); }
  });
  document.getElementById("find").addEventListener("input", event => {
    const wanted = event.target.value.trim().toUpperCase();
    for (const [callsign, node] of nodes)
      node.g.classList.toggle("found", wanted !== "" && callsign.includes(wanted));
  });
}

// Zoom with the wheel, move by dragging: a network of hundreds of stations.
function zooming() {
  const svg = document.getElementById("map"), viewport = document.getElementById("viewport");
  let scale = 1, x = 0, y = 0, drag = null;
  const apply = () => viewport.setAttribute("transform", `translate(${x},${y}) scale(${scale})`);
  svg.setAttribute("viewBox", `${-MARGIN} ${-MARGIN} ${SIZE + 2 * MARGIN} ${SIZE + 2 * MARGIN}`);
  svg.addEventListener("wheel", event => {
    event.preventDefault();
    const box = svg.getBoundingClientRect();
    const px = (event.clientX - box.left) / box.width * (SIZE + 2 * MARGIN) - MARGIN;
    const py = (event.clientY - box.top) / box.height * (SIZE + 2 * MARGIN) - MARGIN;
    const factor = event.deltaY < 0 ? 1.25 : 0.8;
    const next = Math.max(0.5, Math.min(40, scale * factor));
    x = px - (px - x) * next / scale; y = py - (py - y) * next / scale; scale = next;
    svg.classList.toggle("small-labels", stations.length > 60 && scale < 3);
    apply();
  }, { passive: false });
  svg.addEventListener("pointerdown", event => {
    drag = [event.clientX, event.clientY, x, y]; svg.classList.add("dragging");
  });
  window.addEventListener("pointerup", () => { drag = null; svg.classList.remove("dragging"); });
  window.addEventListener("pointermove", event => {
    if (!drag) return;
    const box = svg.getBoundingClientRect(), unit = (SIZE + 2 * MARGIN) / box.width;
    x = drag[2] + (event.clientX - drag[0]) * unit; y = drag[3] + (event.clientY - drag[1]) * unit;
    apply();
  });
}
