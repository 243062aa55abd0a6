function finalTable() {
  const body = document.querySelector("#final tbody");
  for (const row of report.final) {
    const tr = html("tr", undefined, body);
    tr.setAttribute("data-callsign", row.callsign);
    html("td", row.callsign, tr);
    const mode = html("td", row.mode, tr);
    mode.className = "mode-" + (row.mode === "HAM" || row.mode === "RAVA" ? row.mode : "other");
    html("td", row.codeIndex, tr);
    html("td", row.held ? "yes" : "no", tr);
    html("td", String(row.heldOrdinary), tr, row.heldOrdinary ? "off" : "");
    html("td", row.pending.join(", ") || "-", tr);
    html("td", String(row.notices), tr);
    const cell = html("td", undefined, tr);
    row.challenges.forEach((c, i) => {
      if (i) cell.append(", ");
      html("span", c.neighbour + (c.inStep ? " ok" : " --"), cell, c.inStep ? "" : "off");
    });
  }
}

function weakPoints() {
  const w = report.weakPoints;
  if (!w) return;
  const list = document.getElementById("weak-list");
  document.getElementById("weak").hidden = false;
  const item = text => html("li", text, list);
  for (const [a, b] of w.oneSided) item(`one-sided link: ${a} lists ${b}, ${b} does not list ${a}`);
  for (const [a, b] of w.outside) item(`outside the rehearsal: ${a} lists ${b}`);
  for (const p of w.outOfStep)
    item(`out of step: ${p.sender} sent ${p.holder} ${p.sent || "nothing"}, ${p.holder} holds ${p.held || "nothing"}`);
  for (const s of w.otherPasswordFile) item(`another password file: ${s} (not ${w.from}'s)`);
  for (const [s, i] of w.otherCodeIndex) item(`another code index: ${s} at ${i} (${w.from} at ${w.codeIndex})`);
  if (w.unreachable.length) item(`the country-wide flood from ${w.from} cannot reach: ${w.unreachable.join(", ")}`);
  for (const c of w.cutStations)
    item(`losing station ${c.lost} ${c.lost === w.from ? "splits the rest into" : "cuts off"}: ` +
         c.cutOff.map(p => p.join(", ")).join("; and "));
  for (const c of w.cutLinks) item(`losing link ${c.lost} cuts off: ${c.cutOff.map(p => p.join(", ")).join("; and ")}`);
  if (!list.children.length) item("nothing: every link is listed both ways and in step");
}

function readinessReports() {
  const r = report.reports;
  if (!r) return;
  const list = document.getElementById("reports-list");
  document.getElementById("reports").hidden = false;
  for (const s of r.stations)
    html("li", `${s.callsign} at ${s.source}, made ${s.made}: mode ${s.mode}, code index ${s.codeIndex}, check ${s.check}`, list);
  for (const f of r.findings) html("li", f, list, "finding");
}

function ordinaryTotals() {
  const o = report.summary.ordinary;
  if (!o.perStation) return;
  document.getElementById("ordinary").hidden = false;
  document.getElementById("ordinary-totals").textContent =
    `${o.perStation} users' messages into each station's import file as each operator's step began: ` +
    `${o.written} written, ${o.carried} carried, ${o.held} held at the end, ${o.waiting} waiting ` +
    `for their station, ${o.inImport} in an import file, ${o.lost} lost`;
  const list = document.getElementById("ordinary-failures");
  for (const row of report.final) {
    if (!row.heldOrdinary) continue;
    const li = html("li", `${row.callsign} still holds ${row.heldOrdinary} users' messages set aside: ` +
                    "no return to normal mode released them, and they reach no one", list, "failure");
    li.setAttribute("data-callsign", row.callsign);
  }
  if (o.lost > 0) html("li", `${o.lost} users' messages lost`, list, "failure");
  if (o.lost < 0) html("li", `${-o.lost} users' messages more in the stations' files than were written`, list, "failure");
  if (o.duplicated) html("li", `${o.duplicated} users' messages carried twice`, list, "failure");
}

function header() {
  const s = report.summary;
  document.getElementById("title").textContent =
    `${report.network.name}: ${report.exercises.join(", ")}` +
    (report.without.stations.length || report.without.links.length
      ? " without " + report.without.stations.concat(report.without.links.map(l => l.join("-"))).join(", ")
      : "");
  const verdict = document.getElementById("verdict");
  verdict.textContent = s.passed ? "drill passed" : `drill failed (${s.failures.length})`;
  verdict.classList.add(s.passed ? "passed" : "failed");
  verdict.title = s.failures.join("\n");
  document.getElementById("counts").textContent =
    `${s.stations} stations, ${s.runs} HOLVA runs, ${s.messages} messages`;
}

header();
markers();
drawNetwork();
listSteps();
controls();
zooming();
finalTable();
ordinaryTotals();
readinessReports();
weakPoints();
const asked = /step=(\d+|last)/.exec(location.hash);
show(asked ? (asked[1] === "last" ? report.steps.length - 1 : Number(asked[1])) : 0);
