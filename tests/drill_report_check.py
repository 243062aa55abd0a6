#!/usr/bin/python3
"""Checks holva-drill's reports, for tests/e2e_drill_report_test.cpp.

  drill_report_check.py json REPORT.json SCHEMA TEXT
      the JSON report valid against its schema and saying what the text
      report (TEXT, holva-drill's output) says: the timeline, the final
      table, the counts, the users' ordinary mail held and released by
      step and station and its totals, and the failures.
  drill_report_check.py html REPORT.html SHOTS_DIR MODE:INDEX
      the HTML page opened in headless Chromium: it fetches nothing, its map
      has every station and link of the report it carries, stepping to the
      end shows the final modes and the first step the laid-out ones, the
      failed steps are marked in the list and a failure's stations on the
      map, a step's messages are drawn on their links, and a screenshot is
      not blank. What a coordinator sees, measured in the browser: at step 0
      every station that is not left out drawn in the colour of MODE (the
      network as laid out, HAM at code index 1 for a drill's own network)
      with its name and INDEX, and every station left out grey; each
      message type in a colour of its own; every station's texts inside
      the map at several window sizes; and with ordinary mail, the users'
      mail that each step's switches set aside and gave back, the stations
      that hold some marked on the map, and each station that still holds
      some at the end named as a failure.

Prints what disagrees and exits 1; exits 0 when all agrees.
"""
import html.parser
import json
import os
import re
import struct
import subprocess
import sys
import zlib

problems = []


def expect(condition, text):
    if not condition:
        problems.append(text)


def text_report(text):
    """The text report's timeline lines, final table rows, counts, failures
    and the lines under "The reports" (--reports)."""
    lines = text.splitlines()
    timeline, rows, failures, counts, reports = [], [], [], None, []
    ordinary = []
    section = None
    for line in lines:
        if line.startswith("Ordinary mail ("):
            section = "Ordinary mail"
            continue
        if line in ("Timeline", "Stations", "Before the exercise") or line.startswith("Sysop mail"):
            section = line
            continue
        if line.startswith("The reports (against "):
            section = "The reports"
            continue
        match = re.match(r"^(\d+) stations, (\d+) HOLVA runs, (\d+) messages$", line)
        if match:
            counts = tuple(int(n) for n in match.groups())
            section = None
        elif line.startswith("FAILED: "):
            failures.append(line[len("FAILED: "):])
        elif section == "Timeline" and line.startswith("  "):
            timeline.append(line)
        elif section == "Stations" and line.startswith("  ") and not line.startswith("  station "):
            rows.append(line)
        elif section == "The reports" and line.startswith("  "):
            reports.append(line[2:])
        elif section == "Ordinary mail" and line.startswith("  "):
            ordinary.append(line)
    return timeline, rows, counts, failures, reports, ordinary


def ordinary_lines(report):
    """The text report's step rows and totals line of the users' mail, as
    the JSON report has them."""
    lines = []
    for step in report["steps"]:
        where = f"{step['exercise']}:{step['line']} {step['text']}"
        for callsign, state in sorted(step["stations"].items()):
            o = state["ordinary"]
            if o["held"] or o["released"]:
                lines.append("  " + where.ljust(43) + " " + callsign.ljust(8) + str(o["held"]).ljust(6) +
                             str(o["released"]))
    t = report["summary"]["ordinary"]
    lines.append(f"  {t['written']} written, {t['carried']} carried, {t['held']} held at the end, "
                 f"{t['waiting']} waiting for their station, {t['inImport']} in an import file, "
                 f"{t['lost']} lost")
    return lines


def report_lines(reports):
    """The lines that the text report prints under "The reports"."""
    return ([f"{s['callsign']} at {s['source']}, made {s['made']}: mode {s['mode']}, "
             f"code index {s['codeIndex']}, check {s['check']}" for s in reports["stations"]] +
            reports["findings"])


def row_of(final):
    """A final table row as the text report prints it."""
    challenges = ", ".join(c["neighbour"] + (" ok" if c["inStep"] else " --")
                           for c in final["challenges"])
    pending = ",".join(final["pending"]) or "-"
    return ("  " + final["callsign"].ljust(8) + final["mode"].ljust(14) +
            final["codeIndex"].ljust(7) + ("yes" if final["held"] else "no").ljust(6) +
            pending.ljust(10) + str(final["notices"]).ljust(9) + challenges)


def check_json(report_path, schema_path, text_path):
    import jsonschema
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    for error in jsonschema.Draft7Validator(schema).iter_errors(report):
        problems.append("schema: " + "/".join(str(p) for p in error.path) + ": " + error.message)
    with open(text_path, encoding="utf-8") as f:
        timeline, rows, counts, failures, reports, ordinary = text_report(f.read())
    if report["summary"]["ordinary"]["perStation"]:
        shown = [line for line in ordinary
                 if not line.startswith(("  step ", "  station ")) and
                 not re.match(r"^  [A-Z0-9]{1,6} +\d+ +\d+ +\d+ +\d+ +\d+$", line)]
        expect(shown == ordinary_lines(report),
               "the ordinary mail:\n" + "\n".join(ordinary_lines(report)) + "\nagainst\n" +
               "\n".join(shown))
        held = {f["callsign"]: f["heldOrdinary"] for f in report["final"] if f["heldOrdinary"]}
        named = {m.group(1): int(m.group(2)) for m in
                 (re.match(r"^(\S+) still holds (\d+) users' messages", f) for f in failures) if m}
        expect(held == named, f"held to the end: {held}, the failures name {named}")
    else:
        expect(not ordinary, "an ordinary mail section without --ordinary")
    expect(report_lines(report["reports"]) == reports if "reports" in report else not reports,
           f"the reports {report.get('reports')} against {reports}")
    calls = [call for step in report["steps"] for call in step["calls"]]
    expect(len(calls) == len(timeline),
           f"{len(calls)} calls in the steps, {len(timeline)} timeline lines")
    for call, line in zip(calls, timeline):
        expect(line.startswith(f"  {call['time']}  {call['station'].ljust(7)} {call['call']}"),
               f"call {call['time']} {call['station']} {call['call']} is not '{line}'")
        expect(f" exit {str(call['status']).ljust(3)}" in line, f"status of '{line}'")
        if call["sent"]:
            expect("  sent: " + ", ".join(call["sent"]) in line, f"sent of '{line}'")
        carried = [m for m in call["messages"] if m["carried"]]
        expect(all(m["from"] == call["station"] for m in call["messages"]), f"senders of '{line}'")
        expect(len(carried) <= len(call["sent"]), f"messages of '{line}'")
    expect([row_of(final) for final in report["final"]] == rows,
           "final table:\n" + "\n".join(row_of(f) for f in report["final"]) + "\nagainst\n" +
           "\n".join(rows))
    summary = report["summary"]
    expect(counts == (summary["stations"], summary["runs"], summary["messages"]),
           f"counts {counts} against {summary}")
    expect(summary["failures"] == failures, f"failures {summary['failures']} against {failures}")
    expect(summary["passed"] == (not failures), "the verdict")
    last = report["steps"][-1]["stations"]
    for final in report["final"]:
        expect(last[final["callsign"]]["mode"] == final["mode"],
               f"{final['callsign']}: the last step's mode is not the final table's")
    names = {s["callsign"] for s in report["network"]["stations"]}
    for link in report["network"]["links"]:
        expect(link["a"] in names and link["b"] in names, f"link {link} of unknown stations")


class MapReader(html.parser.HTMLParser):
    """The stations and links of the map as the browser left the page."""

    def __init__(self):
        super().__init__()
        self.stations, self.links, self.step, self.data = {}, set(), None, ""
        self.rows = {}
        self.steps = []  # the step list's items' classes, in order
        self.messages = set()  # (from, to, type) of the arrows drawn
        self.reports = []  # the texts of the readiness reports' list
        self.ordinary = {}  # the step's users' mail, a text a station
        self.ordinary_failures = []  # (station, text) of the users' mail held to the end
        self.ordinary_hidden = None
        self._text_of = None  # the list item whose text is being read
        self._in_data = self._in_steps = self._in_reports = False

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "g" and "station" in classes:
            self.stations[a["data-callsign"]] = (a.get("data-mode"), classes,
                                                 a.get("style") or "")
        elif tag == "line" and "link" in classes and "data-a" in a:  # not the legend's
            self.links.add((a["data-a"], a["data-b"]))
        elif tag == "body":
            self.step = a.get("data-step")
        elif tag == "script" and a.get("id") == "report-data":
            self._in_data = True
        elif tag == "tr" and "data-callsign" in a:
            self.rows[a["data-callsign"]] = True
        elif tag == "ol" and a.get("id") == "steps":
            self._in_steps = True
        elif tag == "li" and self._in_steps:
            self.steps.append(classes)
        elif tag == "ul" and a.get("id") == "reports-list":
            self._in_reports = True
        elif tag == "li" and self._in_reports:
            self.reports.append("")
        elif tag == "section" and a.get("id") == "ordinary":
            self.ordinary_hidden = "hidden" in a
        elif tag == "ul" and a.get("id") in ("ordinary-step", "ordinary-failures"):
            self._text_of = a["id"]
        elif tag == "li" and self._text_of == "ordinary-step":
            self.ordinary[a.get("data-callsign")] = ""
            self._last = a.get("data-callsign")
        elif tag == "li" and self._text_of == "ordinary-failures":
            self.ordinary_failures.append([a.get("data-callsign"), ""])
        elif tag == "path" and "message" in classes:
            self.messages.add((a["data-from"], a["data-to"], a["data-type"]))

    def handle_endtag(self, tag):
        if tag == "script":
            self._in_data = False
        elif tag == "ol":
            self._in_steps = False
        elif tag == "ul":
            self._in_reports = False
            self._text_of = None

    def handle_data(self, data):
        if self._in_data:
            self.data += data
        elif self._in_reports and self.reports:
            self.reports[-1] += data
        elif self._text_of == "ordinary-step" and self.ordinary:
            self.ordinary[self._last] += data
        elif self._text_of == "ordinary-failures" and self.ordinary_failures:
            self.ordinary_failures[-1][1] += data


def chromium(*arguments):
    return subprocess.run(
        ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
         "--no-first-run", "--disable-extensions", "--virtual-time-budget=5000"] +
        list(arguments),
        capture_output=True, text=True, timeout=120)


def dom_at(page, step, size="1400,1000"):
    done = chromium("--window-size=" + size, "--dump-dom",
                    "file://" + os.path.abspath(page) + "#step=" + step)
    expect(done.returncode == 0, "chromium: " + done.stderr[-2000:])
    reader = MapReader()
    reader.feed(done.stdout)
    return reader


def png_pixels(path):
    """Width, height and the RGB rows of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, chunks, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        position += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), f"PNG depth {depth} colour type {colour}"
    step = 3 if colour == 2 else 4
    raw, rows, previous = zlib.decompress(chunks), [], bytearray(width * step)
    stride = width * step
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, step, rows


def check_screenshot(page, shots):
    shot = os.path.join(shots, os.path.basename(page) + ".png")
    done = chromium("--window-size=1400,1000", "--screenshot=" + shot,
                    "file://" + os.path.abspath(page) + "#step=last")
    expect(done.returncode == 0 and os.path.exists(shot), "no screenshot: " + done.stderr[-2000:])
    if not os.path.exists(shot):
        return
    width, height, step, rows = png_pixels(shot)
    colours, coloured = set(), 0
    # The map's part of the page: its left two thirds, below the header.
    for y in range(60, int(height * 0.7), 2):
        row = rows[y]
        for x in range(20, int(width * 0.65), 2):
            pixel = row[x * step:x * step + 3]
            colours.add(pixel)
            red, green, blue = pixel
            coloured += max(red, green, blue) - min(red, green, blue) > 60
    expect(len(colours) > 20, f"the screenshot's map has {len(colours)} colours")
    expect(coloured > 50, f"the screenshot's map has {coloured} strongly coloured points")


def check_self_contained(page):
    """Nothing the page would fetch: no script or style of its own file, no
    link, no import, no address but its own fragments."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    for pattern in (r"<script[^>]*\ssrc=", r"<link\b", r"@import", r"url\((?!#)", r"<img\b",
                    r"<iframe\b", r"\bhref=\"(?!#)"):
        found = re.search(pattern, text)
        expect(found is None, f"the page would fetch: {found.group(0) if found else ''}")


# A script added to a copy of the page, run after the page's own: what the
# browser drew, as the coordinator sees it (computed colours, the places of
# the texts on the screen), left in the DOM for --dump-dom.
PROBE = """<script>
(function () {
  const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const seen = {map: box(document.getElementById("map")), stations: {}, legend: {}, messages: []};
  for (const g of document.querySelectorAll("#stations .station")) {
    const texts = [...g.querySelectorAll("text")]
      .filter(t => t.textContent && getComputedStyle(t).display !== "none");
    seen.stations[g.dataset.callsign] = {
      fill: getComputedStyle(g.querySelector("circle")).fill,
      texts: texts.map(t => ({text: t.textContent, box: box(t)})),
      title: g.querySelector("title").textContent};
  }
  for (const span of document.querySelectorAll("#message-legend span"))
    seen.legend[span.textContent] = getComputedStyle(span, "::before").backgroundColor;
  for (const path of document.querySelectorAll("#messages path"))
    seen.messages.push([path.dataset.type, getComputedStyle(path).stroke]);
  seen.detail = document.getElementById("step-body").textContent;
  const out = document.createElement("pre");
  out.id = "probe";
  out.textContent = JSON.stringify(seen);
  document.body.appendChild(out);
})();
</script>"""

# The colours of the legend: HAM green, RAVA red, down or off the air grey.
MODE_FILLS = {"HAM": "rgb(46, 125, 50)", "RAVA": "rgb(198, 40, 40)", "out": "rgb(158, 158, 158)"}


PROBED = {}


def probed(page, step, size):
    """What the probe saw at a step in a window of a size, once each."""
    if (page, step, size) not in PROBED:
        PROBED[(page, step, size)] = probe(page, step, size)
    return PROBED[(page, step, size)]


def probe(page, step, size):
    probe_page = page[:-len(".html")] + "-probe.html"
    with open(page, encoding="utf-8") as f:
        text = f.read()
    with open(probe_page, "w", encoding="utf-8") as f:
        f.write(text.replace("</body>", PROBE + "\n</body>"))
    done = chromium("--window-size=" + size, "--dump-dom",
                    "file://" + os.path.abspath(probe_page) + "#step=" + step)
    expect(done.returncode == 0, "chromium: " + done.stderr[-2000:])
    found = re.search(r'<pre id="probe">(.*?)</pre>', done.stdout, re.S)
    expect(found is not None, f"the probe found no page at step {step}, {size}")
    return json.loads(html.unescape(found.group(1))) if found else None


def lab(rgb):
    """CIE L*a*b* of an sRGB colour "rgb(r, g, b)"."""
    channels = [int(c) / 255 for c in re.findall(r"\d+", rgb)[:3]]
    linear = [((c + 0.055) / 1.055) ** 2.4 if c > 0.04045 else c / 12.92 for c in channels]
    r, g, b = linear
    xyz = ((r * 0.4124 + g * 0.3576 + b * 0.1805) / 0.95047, r * 0.2126 + g * 0.7152 + b * 0.0722,
           (r * 0.0193 + g * 0.1192 + b * 0.9505) / 1.08883)
    f = [v ** (1 / 3) if v > 0.008856 else 7.787 * v + 16 / 116 for v in xyz]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def colour_difference(one, other):
    return sum((p - q) ** 2 for p, q in zip(lab(one), lab(other))) ** 0.5


def check_laid_out(page, report, laid_out):
    """Step 0 as the network was laid out: each station that is not left
    out in its mode's colour, named, at its code index; the rest grey."""
    mode, index = laid_out.split(":")
    seen = probed(page, "0", SIZES[0])
    if not seen:
        return
    out = set(report["without"]["stations"])
    for station in report["network"]["stations"]:
        callsign = station["callsign"]
        shown = seen["stations"].get(callsign)
        if shown is None:
            problems.append(f"{callsign} is not on the map at step 0")
            continue
        texts = [t["text"] for t in shown["texts"]]
        if callsign in out:
            expect(shown["fill"] == MODE_FILLS["out"],
                   f"{callsign}, left out, is drawn {shown['fill']} at step 0, not grey")
            continue
        expect(shown["fill"] == MODE_FILLS[mode],
               f"{callsign} is drawn {shown['fill']} at step 0, not {mode}'s {MODE_FILLS[mode]}")
        # Above 60 stations the names show only when zoomed in or found.
        expect(texts[:2] == [callsign, "index " + index] or
               (len(report["network"]["stations"]) > 60 and texts == []),
               f"{callsign} reads {texts} at step 0, not its name and index {index}")
        expect(shown["title"] == f"{callsign}: {mode}, code index {index}",
               f"{callsign}'s title at step 0: {shown['title']}")
    left = len(report["network"]["stations"]) - len(out)
    expect(seen["detail"].startswith(f"{left} {mode}"),
           f"step 0 says '{seen['detail'][:60]}', not {left} {mode}")


def check_message_colours(page, report):
    """Every message type has a colour of its own in the legend, and its
    arrows are drawn in it; no two types' colours look alike."""
    seen = probed(page, "last", SIZES[0])
    if not seen:
        return
    kinds = {m["type"]: m["kind"] for step in report["steps"] for call in step["calls"]
             for m in call["messages"]}
    colours = {}
    for label, colour in seen["legend"].items():
        found = re.match(r"message (\S+): ", label)
        if found:
            colours[found.group(1)] = colour
    expect(sorted(colours) == sorted(kinds), f"the legend's types {sorted(colours)} of {sorted(kinds)}")
    types = sorted(colours)
    for i, one in enumerate(types):
        for other in types[i + 1:]:
            difference = colour_difference(colours[one], colours[other])
            expect(difference >= 20, f"messages {one} ({kinds.get(one)}) and {other} "
                   f"({kinds.get(other)}) look alike: {colours[one]} and {colours[other]}, "
                   f"a difference of {difference:.0f}")
    for kind, stroke in seen["messages"]:
        expect(stroke == colours.get(kind), f"a message {kind} drawn {stroke}, "
               f"its legend says {colours.get(kind)}")


# Windows of several shapes: tall (the map is narrower than it is high),
# small, wide, and narrow (the page in one column).
SIZES = ("1200,1500", "800,600", "1920,1080", "600,900")


def check_labels_inside(page, report):
    """Each station's name and index stand inside the map, at the first
    and the last step and in windows of several sizes. Above 60 stations
    the names show only when zoomed in."""
    if len(report["network"]["stations"]) > 60:
        return
    for size in SIZES:
        for step in ("0", "last"):
            seen = probed(page, step, size)
            if not seen:
                continue
            left, top, right, bottom = seen["map"]
            for callsign, shown in seen["stations"].items():
                for text in shown["texts"]:
                    l, t, r, b = text["box"]
                    expect(l >= left - 0.5 and t >= top - 0.5 and r <= right + 0.5 and
                           b <= bottom + 0.5,
                           f"at {size}, step {step}: {callsign}'s '{text['text']}' at "
                           f"{[round(v) for v in text['box']]} is cut by the map's edges "
                           f"{[round(v) for v in seen['map']]}")


def check_html(page, shots, laid_out):
    check_self_contained(page)
    end = dom_at(page, "last")
    report = json.loads(end.data)
    steps = report["steps"]
    names = [s["callsign"] for s in report["network"]["stations"]]
    expect(sorted(end.stations) == sorted(names),
           f"the map's stations {sorted(end.stations)} against {sorted(names)}")
    links = {(l["a"], l["b"]) for l in report["network"]["links"]}
    expect(end.links == links, f"the map's links {sorted(end.links)} against {sorted(links)}")
    expect(end.step == str(len(steps) - 1), f"at the end the page shows step {end.step}")
    for final in report["final"]:
        shown = end.stations.get(final["callsign"], (None, [], ""))[0]
        expect(shown == final["mode"], f"{final['callsign']} shows {shown} at the end, "
               f"the table says {final['mode']}")
    expect(sorted(end.rows) == sorted(names), "the final table's rows")
    shown_reports = report_lines(report["reports"]) if "reports" in report else []
    expect(end.reports == shown_reports,
           f"the page lists the reports {end.reports}, the report has {shown_reports}")
    start = dom_at(page, "0")
    expect(start.step == "0", f"at the start the page shows step {start.step}")
    for callsign, state in steps[0]["stations"].items():
        expect(start.stations[callsign][0] == state["mode"],
               f"{callsign} shows {start.stations[callsign][0]} at step 0")
    expect([("failed" in c) for c in end.steps] == [bool(s["failure"]) for s in steps],
           "the failed steps marked in the list")
    check_step_with_messages(page, report)
    check_failed_step(page, report)
    check_laid_out(page, report, laid_out)
    check_message_colours(page, report)
    check_labels_inside(page, report)
    check_ordinary(page, report, end)
    check_screenshot(page, shots)


def check_ordinary(page, report, end):
    """With ordinary mail: the first step whose switches set users' mail
    aside lists each station's share and marks on the map the stations
    that hold some; at the end each station that still holds some is
    named as a failure, and only those."""
    totals = report["summary"]["ordinary"]
    expect(end.ordinary_hidden == (not totals["perStation"]),
           f"the ordinary mail section hidden: {end.ordinary_hidden}, --ordinary {totals['perStation']}")
    if not totals["perStation"]:
        return
    for step in report["steps"]:
        moved = {c: s["ordinary"] for c, s in step["stations"].items()
                 if s["ordinary"]["held"] or s["ordinary"]["released"] or s["ordinary"]["heldNow"]}
        if not any(o["held"] for o in moved.values()):
            continue
        shown = dom_at(page, str(step["index"]))
        expect(sorted(shown.ordinary) == sorted(moved),
               f"step {step['index']} lists users' mail at {sorted(shown.ordinary)}, not {sorted(moved)}")
        for callsign, o in moved.items():
            text = shown.ordinary.get(callsign, "")
            expect(text.startswith(f"{callsign}: {o['held']} set aside, {o['released']} given back"),
                   f"step {step['index']}: '{text}' for {callsign}'s {o}")
        holding = {c for c, (_, classes, _) in shown.stations.items() if "holding" in classes}
        expect(holding == {c for c, o in moved.items() if o["heldNow"]},
               f"step {step['index']} marks {sorted(holding)} as holding users' mail")
        break
    else:
        problems.append("--ordinary, and no step set users' mail aside")
    held = {f["callsign"] for f in report["final"] if f["heldOrdinary"]}
    named = {callsign for callsign, text in end.ordinary_failures if callsign}
    expect(named == held, f"the page names {sorted(named)} as holding users' mail to the end, "
           f"the table {sorted(held)}")


def check_step_with_messages(page, report):
    """The first step that carried messages draws each on its link."""
    names = {s["callsign"] for s in report["network"]["stations"]}
    for step in report["steps"]:
        sent = {(m["from"], m["to"], m["type"]) for call in step["calls"]
                for m in call["messages"] if m["to"] in names}
        if sent:
            shown = dom_at(page, str(step["index"]))
            expect(shown.messages == sent or (len(sent) > 2000 and len(shown.messages) == 2000),
                   f"step {step['index']} draws {sorted(shown.messages)} of {sorted(sent)}")
            return


def check_failed_step(page, report):
    """The stations a failed expectation names are marked at its step."""
    names = {s["callsign"] for s in report["network"]["stations"]}
    for step in report["steps"]:
        named = set(re.findall(r"[A-Z0-9]{3,6}", step["failure"])) & names
        if named:
            shown = dom_at(page, str(step["index"]))
            marked = {c for c, (_, classes, _) in shown.stations.items() if "trouble" in classes}
            expect(named <= marked, f"step {step['index']} marks {sorted(marked)}, "
                   f"its failure names {sorted(named)}")
            return


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "json":
        check_json(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "html":
        check_html(*sys.argv[2:])
    else:
        print(__doc__, file=sys.stderr)
        return 64
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
