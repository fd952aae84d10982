#!/usr/bin/env python3
"""Compiles the local gateway's timetable (build/Resources/timetable.tsv).

Reads the data files of Tools/timetable/data (TOML, written from the
operators' published timetables and fare tables; each names the date it
follows) and the station database sources Resources/localdata.sql and
Resources/calendar.sql, checks them against each other, expands every
service into its trips and writes one tab-separated file that the route
engine of Tools/gateway loads once per process.

    python3 Tools/timetable/make_timetable.py --data Tools/timetable/data \\
        --localdata Resources/localdata.sql --calendar Resources/calendar.sql \\
        -o build/Resources/timetable.tsv

Records of the output, one per line, fields separated by tabs:

    VTT      format version
    CAL      first and last day of the holiday calendar (yyyymmdd)
    H        a public holiday (yyyymmdd)
    S        station: code, name, reading, latitude, longitude
    L        line: id, name, company, fare system, palette, rail kind note,
             direction names (2), loop flag
    LS       station of a line in order: line id, code, km (a loop ends with
             its first station again at the full length)
    LH       heading of a loop line's trains at a station: line id, code,
             heading in each direction (2), "A・B方面" of the next two
             signpost stations
    CHD      default change minutes between lines, between trains of a line
    CH       change minutes at a station between two lines
    W        walk between two stations: codes, minutes, metres
    P        pattern: id, kind, charge class, train-name template, then one
             field per point "code,line,stops,arrival,departure,platforms"
             (minutes from the start; platforms separated by "|")
    T        trip: id, pattern, start minute of the service day, day mask
             (1 weekday, 2 Saturday, 4 holiday), direction, train number,
             destination, next trip of the same train (-1 when none)
    FS       fare system: id, name, distance rule, shortest-route area,
             3-month and 6-month commuter factors, tariff date
    FA       fare area: system, name, station codes (comma separated)
    FT       fare table: system, area ("" = any), bands "km:ticket:ic:commuter:college;..."
    FX       fare supplement: system, ticket, IC, stations, lines (comma separated)
    CS       Shinkansen charges: tariff, bands "km:free:reserved:green;...",
             のぞみ additions "km:amount;...", short pairs "a:b:amount;..."
    CL       Skyliner charge: tariff, seat type, amount
    BS       bus stop: code, name, reading
    BR       bus route: code, name, company, fare, IC fare, direction codes
             and names (4 fields), stops "code:minutes;...", marks "mark:name;..."
    BT       bus trip: id, route, direction, day mask, start minute, last stop,
             destination mark
    EX       station exit: station code, exit name, latitude, longitude
    DATES    the timetable and tariff dates of the data files
"""

import argparse
import glob
import json
import os
import sqlite3
import sys
import tomllib

DAYS = {"weekday": 1, "saturday": 2, "holiday": 4, "weekend": 6, "all": 7}


class DataError(Exception):
    pass


def fail(where, message):
    raise DataError(f"{where}: {message}")


def engine_line_id(db_id):
    """The database writes a line id with eight digits (00001001); the data
    files and the engine number the line without the leading zeros (1001)."""
    return str(int(db_id)) if db_id.isdigit() else db_id


def load_database(localdata, calendar):
    db = sqlite3.connect(":memory:")
    for path in (localdata, calendar):
        with open(path, encoding="utf-8") as f:
            db.executescript(f.read())
    stations = {}
    for code, name, ruby, lat, lon, rosen in db.execute(
            "SELECT code, name, ruby, latitude, longitude, rosen_code FROM station ORDER BY id"):
        stations[code] = {"name": name, "ruby": ruby.split(";")[0], "lat": lat, "lon": lon,
                          "lines": [engine_line_id(x) for x in rosen.split(";") if x]}
    line_ids = {engine_line_id(row[0]) for row in db.execute("SELECT line_id FROM diainfo")}
    days = [ym + d for ym, d in db.execute("SELECT year_month, day FROM calendar ORDER BY year_month, day")]
    holidays = [ym + d for ym, d, h in db.execute("SELECT year_month, day, holiday FROM calendar") if h == "1"]
    return stations, line_ids, (days[0], days[-1]) if days else ("", ""), sorted(holidays)


def minutes(text, where):
    try:
        h, m = text.split(":")
        return int(h) * 60 + int(m)
    except ValueError:
        fail(where, f"not a time: {text!r}")


def expand_times(items, where):
    """"HH:MM" or "HH:MM-HH:MM/step" (service-day minutes, 24:10 after midnight)."""
    out = []
    for item in items:
        if "-" in item:
            span, step = item.split("/")
            first, last = span.split("-")
            t, end, step = minutes(first, where), minutes(last, where), int(step)
            if step <= 0 or end < t:
                fail(where, f"bad range {item!r}")
            while t <= end:
                out.append(t)
                t += step
        else:
            out.append(minutes(item, where))
    if out != sorted(out) or len(set(out)) != len(out):
        fail(where, "departures must rise")
    return out


class Line:
    def __init__(self, spec, stations, line_ids, where):
        self.id = spec["id"]
        self.where = f"{where} line {self.id}"
        if self.id not in line_ids:
            fail(self.where, "line id not in localdata.sql")
        self.name = spec["name"]
        self.company = spec["company"]
        self.fare = spec["fare"]
        self.palette = spec["palette"]
        self.note = spec.get("rail_kind_note", "")
        self.directions = spec["directions"]
        self.loop = spec.get("loop", False)
        self.skip_saving = spec.get("skip_saving", 1)
        self.codes, self.km, self.mins, self.platforms = [], [], [], []
        for code, km, mins, p0, p1 in spec["stations"]:
            if code not in stations:
                fail(self.where, f"station {code} not in localdata.sql")
            if self.id not in stations[code]["lines"]:
                fail(self.where, f"station {code} does not list line {self.id}")
            self.codes.append(code)
            self.km.append(float(km))
            self.mins.append(int(mins))
            self.platforms.append((p0, p1))
        if len(set(self.codes)) != len(self.codes):
            fail(self.where, "a station is listed twice")
        if any(b <= a for a, b in zip(self.km, self.km[1:])):
            fail(self.where, "km must rise")
        if self.loop:
            self.close_km, self.close_min = spec["loop_close"]
        self.signposts = spec.get("signposts", [])
        for code in self.signposts:
            if code not in self.codes:
                fail(self.where, f"signpost {code} not on the line")
        if self.signposts and (not self.loop or len(self.signposts) < 3):
            fail(self.where, "signposts name the heading of a loop line and need three stations at least")
        for code, st in stations.items():
            if self.id in st["lines"] and code not in self.codes:
                fail(self.where, f"station {code} ({st['name']}) of the line is missing")

    def index(self, code, where):
        if code not in self.codes:
            fail(where, f"station {code} not on line {self.id}")
        return self.codes.index(code)

    def walk(self, frm, to, direction, where):
        """Station indexes from frm to to in a direction (a loop wraps; frm == to is one lap)."""
        i, j = self.index(frm, where), self.index(to, where)
        n = len(self.codes)
        if not self.loop:
            if (direction == 0 and i >= j) or (direction == 1 and i <= j):
                fail(where, f"{frm} -> {to} does not run in direction {direction}")
            step = 1 if direction == 0 else -1
            return list(range(i, j + step, step))
        step = 1 if direction == 0 else -1
        out = [i]
        k = i
        while True:
            k = (k + step) % n
            out.append(k)
            if k == j:
                return out

    def heading(self, i, direction, names):
        """Where a loop train leaving station index i in a direction is
        headed: the next two signposts it comes to ("品川・渋谷方面")."""
        n = len(self.codes)
        step = 1 if direction == 0 else -1
        ahead = []
        k = i
        while len(ahead) < 2:
            k = (k + step) % n
            if self.codes[k] in self.signposts:
                ahead.append(names[self.codes[k]])
        return "・".join(ahead) + "方面"

    def neighbours(self, a, b):
        n = len(self.codes)
        if self.loop:
            return (a - b) % n in (1, n - 1)
        return abs(a - b) == 1

    def hop_minutes(self, a, b):
        """Minutes between neighbouring indexes a and b (either direction)."""
        n = len(self.codes)
        if self.loop and {a, b} == {0, n - 1}:
            return self.close_min
        return self.mins[max(a, b)]

    def hop_km(self, a, b):
        n = len(self.codes)
        if self.loop and {a, b} == {0, n - 1}:
            return self.close_km
        return abs(self.km[b] - self.km[a])


def line_file_paths(data_dir):
    """The line files of data/lines in name order."""
    return sorted(glob.glob(os.path.join(data_dir, "lines", "*.toml")))


def read_line_files(data_dir, stations, line_ids):
    """Reads the line files in name order and checks their lines against the
    station database. Returns the lines by id (a line defined twice is an
    error) and each file's name and table, for what else a file holds."""
    lines, files = {}, []
    for path in line_file_paths(data_dir):
        name = os.path.basename(path)
        with open(path, "rb") as f:
            table = tomllib.load(f)
        for l in table.get("line", []):
            if l["id"] in lines:
                fail(name, f"line {l['id']} defined twice")
            lines[l["id"]] = Line(l, stations, line_ids, name)
        files.append((name, table))
    return lines, files


def build_points(pattern, lines, service, where):
    """The points of one service's run: (code, line, stops, arr, dep, platforms)."""
    direction = service["dir"]
    # A pattern with explicit times or a path is defined along direction 0; the
    # service picks its direction and its stretch of it.
    if "path" in pattern or "times" in pattern:
        path = pattern.get("path") or [[pattern["line"], None, None]]
        hops = []  # (line, index) along direction 0
        for line_id, frm, to in path:
            line = lines[line_id]
            frm = line.codes[0] if frm is None else frm
            to = line.codes[-1] if to is None else to
            for k, i in enumerate(line.walk(frm, to, 0, where)):
                if hops and k == 0:
                    continue  # the junction is the previous piece's last station
                hops.append((line, i))
        if direction == 1:
            hops.reverse()
        codes = [line.codes[i] for line, i in hops]
        try:
            a, b = codes.index(service["from"]), codes.index(service["to"])
        except ValueError:
            fail(where, "service ends are not on the pattern's path")
        if a >= b:
            fail(where, "service runs against its direction")
        hops = hops[a:b + 1]
    else:
        line = lines[pattern["line"]]
        hops = [(line, i) for i in line.walk(service["from"], service["to"], direction, where)]
    codes = [line.codes[i] for line, i in hops]

    def hop_line(k):
        """The line of the hop k -> k+1: the one on which both are neighbours."""
        for line in (hops[k + 1][0], hops[k][0]):
            if codes[k] in line.codes and codes[k + 1] in line.codes and \
                    line.neighbours(line.codes.index(codes[k]), line.codes.index(codes[k + 1])):
                return line
        fail(where, f"{codes[k]} -> {codes[k + 1]} is no hop of a line")

    hop_lines = [hop_line(k) for k in range(len(codes) - 1)]

    def hop_index(k):
        line = hop_lines[k]
        return line, line.codes.index(codes[k]), line.codes.index(codes[k + 1])

    if "times" in pattern:
        table = {code: (arr, dep) for code, arr, dep in pattern["times"]}
        total = max(dep for arr, dep in table.values())
        if direction == 1:
            table = {c: (total - dep, total - arr) for c, (arr, dep) in table.items()}
        stops = [c in table for c in codes]
        if not stops[0] or not stops[-1]:
            fail(where, "a service must start and end at stops of its pattern")
        origin = table[codes[0]][1]
        arr = [None] * len(codes)
        dep = [None] * len(codes)
        km = [0.0]
        for k in range(len(codes) - 1):
            line, ia, ib = hop_index(k)
            km.append(km[-1] + line.hop_km(ia, ib))
        for k, c in enumerate(codes):
            if c in table:
                arr[k], dep[k] = table[c][0] - origin, table[c][1] - origin
        arr[0], dep[-1] = dep[0], arr[-1]
        # Passed stations: interpolated by distance between the stops around them.
        known = [k for k in range(len(codes)) if stops[k]]
        for a, b in zip(known, known[1:]):
            for k in range(a + 1, b):
                frac = (km[k] - km[a]) / (km[b] - km[a])
                arr[k] = dep[k] = round(dep[a] + frac * (arr[b] - dep[a]))
    else:
        if "stops" in pattern:
            keep = set(pattern["stops"])
            stops = [c in keep for c in codes]
        elif "skip" in pattern:
            skip = set(pattern["skip"])
            stops = [c not in skip for c in codes]
        else:
            stops = [True] * len(codes)
        stops[0] = stops[-1] = True
        # All-stations minutes, less the line's saving for every station passed.
        arr, dep = [0], [0]
        for k in range(len(codes) - 1):
            line, ia, ib = hop_index(k)
            t = dep[-1] + line.hop_minutes(ia, ib) - (0 if stops[k] else line.skip_saving)
            arr.append(t)
            dep.append(t)
    for k in range(1, len(codes)):
        if arr[k] <= dep[k - 1] and stops[k] or arr[k] < dep[k - 1] or dep[k] < arr[k]:
            fail(where, f"times do not rise at station {codes[k]}")

    points = []
    for k, code in enumerate(codes):
        # A point belongs to the line it is reached on (the first to the line it is
        # left on); its platform is that of the line the train leaves on.
        line = hop_lines[max(k - 1, 0)]
        pline = hop_lines[min(k, len(hop_lines) - 1)]
        platform = pline.platforms[pline.codes.index(code)][direction] if stops[k] else ""
        points.append((code, line.id, 1 if stops[k] else 0, arr[k], dep[k], platform))
    return points


def compile_data(data_dir, localdata, calendar, exits_path=None):
    stations, line_ids, cal_span, holidays = load_database(localdata, calendar)
    out = ["VTT\t1", f"CAL\t{cal_span[0]}\t{cal_span[1]}"]
    out += [f"H\t{d}" for d in holidays]
    dates = []

    network = tomllib.load(open(os.path.join(data_dir, "network.toml"), "rb"))
    dates.append(f"network.toml {network['timetable']}")

    lines, line_files = read_line_files(data_dir, stations, line_ids)
    patterns = {}
    services = []
    for name, table in line_files:
        dates.append(f"{name} {table['timetable']}")
        for p in table.get("pattern", []):
            patterns[p["id"]] = (p, name)
        for s in table.get("service", []):
            services.append((s, name))
    for code, st in stations.items():
        for lid in st["lines"]:
            if lid not in lines:
                fail("lines", f"line {lid} of station {code} has no timetable")

    used = set()
    for l in lines.values():
        used.update(l.codes)
    for code in sorted(stations):
        st = stations[code]
        out.append(f"S\t{code}\t{st['name']}\t{st['ruby']}\t{st['lat']:.6f}\t{st['lon']:.6f}")

    for lid in sorted(lines):
        l = lines[lid]
        out.append("\t".join(["L", l.id, l.name, l.company, l.fare, l.palette, l.note, l.directions[0],
                              l.directions[1], "1" if l.loop else "0"]))
        for code, km in zip(l.codes, l.km):
            out.append(f"LS\t{l.id}\t{code}\t{km:.1f}")
        if l.loop:
            out.append(f"LS\t{l.id}\t{l.codes[0]}\t{l.km[-1] + l.close_km:.1f}")
        if l.signposts:
            names = {code: stations[code]["name"] for code in l.codes}
            for i, code in enumerate(l.codes):
                out.append(f"LH\t{l.id}\t{code}\t{l.heading(i, 0, names)}\t{l.heading(i, 1, names)}")

    out.append(f"CHD\t{network['default_change']}\t{network['same_line_change']}")
    for code, a, b, m in network["change"]:
        for lid in (a, b):
            if lid not in lines or code not in lines[lid].codes:
                fail("network.toml", f"line {lid} does not serve {code}")
        out.append(f"CH\t{code}\t{a}\t{b}\t{m}")
    for a, b, m, metres in network["walk"]:
        if a not in stations or b not in stations:
            fail("network.toml", f"walk {a} - {b}: unknown station")
        out.append(f"W\t{a}\t{b}\t{m}\t{metres}")

    # Patterns and trips.
    compiled = {}  # (pattern id, dir, from, to) -> compiled pattern id
    trips = []     # [id, pattern, start, days, dir, number, bound_for, chain, from, to, end]
    pattern_rows = []
    for s, name in services:
        pid = s["pattern"]
        if pid not in patterns:
            fail(name, f"service of unknown pattern {pid}")
        p, pname = patterns[pid]
        where = f"{name} service {pid} {s['from']}->{s['to']}"
        key = (pid, s["dir"], s["from"], s["to"])
        if key not in compiled:
            points = build_points(p, lines, s, where)
            compiled[key] = (len(pattern_rows), points)
            fields = [",".join(str(x) for x in pt) for pt in points]
            kind = p.get("kind", "")
            pattern_rows.append("\t".join(["P", str(len(pattern_rows)), kind, p.get("charge", ""),
                                           p.get("name", "")] + fields))
        cid, points = compiled[key]
        duration = points[-1][3]
        if s.get("days") not in DAYS:
            fail(where, f"days must be one of {sorted(DAYS)}")
        mask = DAYS[s["days"]]
        starts = expand_times(s["times"], where)
        number = s.get("number")
        chain = s.get("chain", "")
        for k, start in enumerate(starts):
            n = number[0] + k * number[1] if number else 0
            # Trains of a chain go on lap after lap: a trip per day kind, so that
            # each links to the next lap of its own timetable.
            for bit in ((1, 2, 4) if chain else (mask,)):
                if chain and not mask & bit:
                    continue
                trips.append({"pattern": cid, "start": start, "days": bit, "dir": s["dir"], "number": n,
                              "bound": s.get("bound_for", ""), "chain": chain, "from": s["from"],
                              "to": s["to"], "end": start + duration, "next": -1})
    out += pattern_rows

    trips.sort(key=lambda t: (t["pattern"], t["start"], t["days"]))
    for i, t in enumerate(trips):
        t["id"] = i
    # Link the laps of each chain: a trip that ends at a station goes on as the
    # first trip of the same chain and day that starts there within 5 minutes.
    claimed = set()
    by_chain = {}
    for t in trips:
        if t["chain"]:
            by_chain.setdefault((t["chain"], t["days"]), []).append(t)
    for group in by_chain.values():
        # Trips that leave exactly as another arrives first, then the rest with
        # a longer stop (at most 5 minutes).
        for slack in (0, 5):
            for t in sorted(group, key=lambda x: x["end"]):
                if t["next"] >= 0:
                    continue
                best = None
                for u in group:
                    if u["id"] in claimed or u["from"] != t["to"] or u is t:
                        continue
                    if t["end"] <= u["start"] <= t["end"] + slack and (best is None or u["start"] < best["start"]):
                        best = u
                if best:
                    claimed.add(best["id"])
                    t["next"] = best["id"]
    for t in trips:
        out.append("\t".join(str(x) for x in ["T", t["id"], t["pattern"], t["start"], t["days"], t["dir"],
                                                 t["number"], t["bound"], t["next"]]))

    # Fares.
    systems = set()
    for path in sorted(glob.glob(os.path.join(data_dir, "fares", "*.toml"))):
        name = os.path.basename(path)
        spec = tomllib.load(open(path, "rb"))
        dates.append(f"{name} {spec['tariff']}")
        sysd = spec["system"]
        sid = sysd["id"]
        systems.add(sid)
        out.append("\t".join(["FS", sid, sysd["name"], sysd["distance"], sysd.get("shortest_area", ""),
                              str(sysd["commuter_3"]), str(sysd["commuter_6"]), spec["tariff"]]))
        for area, codes in spec.get("area", {}).items():
            for c in codes:
                if c not in stations:
                    fail(name, f"area {area}: unknown station {c}")
            out.append(f"FA\t{sid}\t{area}\t{','.join(str(c) for c in codes)}")
        for table in spec["table"]:
            bands = table["bands"]
            if any(b[0] <= a[0] for a, b in zip(bands, bands[1:])):
                fail(name, "bands must rise")
            out.append(f"FT\t{sid}\t{table['area']}\t" + ";".join(":".join(str(x) for x in b) for b in bands))
        for add in sysd.get("adds", []):
            out.append("\t".join(["FX", sid, str(add["amount"]), str(add["ic"]),
                                  ",".join(str(c) for c in add["stations"]), ",".join(add["lines"])]))
        charge = spec.get("charge", {})
        if "shinkansen" in charge:
            c = charge["shinkansen"]
            out.append("\t".join(["CS", c["tariff"], ";".join(":".join(str(x) for x in b) for b in c["bands"]),
                                  ";".join(":".join(str(x) for x in b) for b in c["nozomi_add"]),
                                  ";".join(":".join(str(x) for x in b) for b in c["short"])]))
        if "skyliner" in charge:
            c = charge["skyliner"]
            out.append(f"CL\t{c['tariff']}\t{c['type']}\t{c['amount']}")
    for l in lines.values():
        if l.fare not in systems:
            fail("fares", f"line {l.id} uses fare system {l.fare}, which has no table")

    # Buses.
    buses = tomllib.load(open(os.path.join(data_dir, "buses.toml"), "rb"))
    dates.append(f"buses.toml {buses['timetable']}")
    stop_codes = set()
    for code, name, ruby in buses["stops"]:
        if code in stop_codes:
            fail("buses.toml", f"bus stop {code} listed twice")
        stop_codes.add(code)
        out.append(f"BS\t{code}\t{name}\t{ruby}")
    bus_trips = []
    for r in buses["route"]:
        where = f"buses.toml route {r['code']}"
        for code, _ in r["stops"]:
            if code not in stop_codes:
                fail(where, f"unknown bus stop {code}")
        (d0, n0), (d1, n1) = r["directions"]
        out.append("\t".join(["BR", r["code"], r["name"], r["company"], str(r["fare"]), str(r["ic"]), d0, n0, d1, n1,
                              ";".join(f"{c}:{m}" for c, m in r["stops"]),
                              ";".join(f"{a}:{b}" for a, b in r.get("marks", []))]))
        marks = {a for a, _ in r.get("marks", [])}
        for s in r["service"]:
            mark = s.get("mark", "")
            if mark and mark not in marks:
                fail(where, f"unknown destination mark {mark}")
            terminal = r["stops"][-1][0] if s["dir"] == 0 else r["stops"][0][0]
            last = s.get("to", terminal)
            if last not in [c for c, _ in r["stops"]]:
                fail(where, f"service ends at {last}, not on the route")
            # A bus without a mark runs to the terminal: the timetable names
            # the destination of unmarked buses once, as the terminal.
            if last != terminal and not mark:
                fail(where, f"service ends at {last} before the terminal {terminal} without a destination mark")
            for start in expand_times(s["times"], where):
                bus_trips.append((r["code"], s["dir"], DAYS[s["days"]], start, last, mark))
    bus_trips.sort()
    for i, (route, d, mask, start, last, mark) in enumerate(bus_trips):
        out.append(f"BT\t{i}\t{route}\t{d}\t{mask}\t{start}\t{last}\t{mark}")

    if exits_path:
        with open(exits_path, encoding="utf-8") as f:
            exits = json.load(f)["stations"]
        known = {str(code) for code in stations}
        for code, station_exits in exits.items():
            if code not in known:
                fail(os.path.basename(exits_path), f"exits of an unknown station {code}")
            for e in station_exits:
                out.append(f"EX\t{code}\t{e['name']}\t{float(e['latitude']):.6f}\t{float(e['longitude']):.6f}")

    out.append("DATES\t" + "\t".join(dates))
    return "\n".join(out) + "\n", len(trips), len(bus_trips)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--data", required=True)
    ap.add_argument("--localdata", required=True)
    ap.add_argument("--calendar", required=True)
    ap.add_argument("--exits", help="the stations' exits (the gateway's station-exits.json)")
    ap.add_argument("-o", "--output", required=True)
    args = ap.parse_args()
    try:
        text, trips, bus_trips = compile_data(args.data, args.localdata, args.calendar, args.exits)
    except (DataError, KeyError, ValueError, tomllib.TOMLDecodeError) as e:
        sys.exit(f"make_timetable: {e}")
    tmp = args.output + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, args.output)
    print(f"timetable: {trips} trips, {bus_trips} bus trips -> {args.output}")


if __name__ == "__main__":
    main()
