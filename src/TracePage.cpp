#include "TracePage.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// How long dot may take before the page is given up.
constexpr int dotSeconds = 60;

// Measured with Graphviz 2.43 (README): dot's layered drawing, which the
// README's pictures show, takes up to 1.3 s within 100 vertices and 150
// edges, then grows steeply (3 to 7 s at 100 and 250, 32 s at 300 and
// 500). Beyond, neato with overlapping vertices pushed apart takes at most
// 2.4 s within the page's limit, so nothing accepted comes near dotSeconds.
constexpr int layeredVertices = 100;
constexpr int layeredEdges = 150;
constexpr int pageVertices = 500;
constexpr int pageEdges = 1000;

std::string htmlEscaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        switch (c) {
            case '&': result += "&amp;"; break;
            case '<': result += "&lt;"; break;
            case '>': result += "&gt;"; break;
            case '"': result += "&quot;"; break;
            case '\'': result += "&#39;"; break;
            default: result += c;
        }
    }
    return result;
}

// A JSON string that can stand inside a script element: no "<", ">" or
// "&" that could end it or start markup.
std::string jsonString(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string result = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            result += "\\u00";
            result += hex[byte >> 4];
            result += hex[byte & 15];
        } else {
            result += c;
        }
    }
    return result + '"';
}

void writeSteps(std::ostream& out, const Trace& trace) {
    out << "{\"gerichtet\":" << (trace.directed ? "true" : "false") << ",\"start\":" << trace.start
        << ",\"ziel\":" << trace.target << ",\"schritte\":[";
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const TraceStep& step = trace.steps[k];
        out << (k == 0 ? "" : ",") << "\n{\"t\":" << jsonString("Schritt " + std::to_string(k + 1) + ": " + step.text)
            << ",\"c\":" << jsonString(step.container) << ",\"v\":" << step.vertex << ",\"e\":" << step.edge
            << ",\"d\":[";
        for (std::size_t j = 0; j < step.changes.size(); ++j) {
            const TraceChange& c = step.changes[j];
            out << (j == 0 ? "" : ",") << "[\"" << static_cast<char>(c.kind) << "\"," << c.id;
            if (!c.label.empty()) out << ',' << jsonString(c.label);
            out << ']';
        }
        out << "]}";
    }
    out << "],\n\"ergebnis\":" << jsonString(trace.result) << ",\"kanten\":[";
    for (std::size_t k = 0; k < trace.resultEdges.size(); ++k) out << (k == 0 ? "" : ",") << trace.resultEdges[k];
    out << "],\"knoten\":[";
    for (std::size_t k = 0; k < trace.order.size(); ++k) out << (k == 0 ? "" : ",") << trace.order[k];
    out << "]}";
}

// Restores the previous handling of SIGPIPE when it ends: a dot that quits
// early must not end this program while it writes to it.
class IgnoredBrokenPipe {
public:
    IgnoredBrokenPipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous);
    }
    ~IgnoredBrokenPipe() { sigaction(SIGPIPE, &previous, nullptr); }
    IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
    IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;

private:
    struct sigaction previous {};
};

// A pipe whose ends close themselves.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() {
        if (pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
    }
    ~Pipe() {
        close(0);
        close(1);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return ends[0] >= 0; }
    void close(int k) {
        if (ends[k] >= 0) ::close(ends[k]);
        ends[k] = -1;
    }
};

// The page's fixed parts: its style, its controls and the script that
// plays the steps of the JSON element "lauf".
constexpr const char* pageStyle = R"page(<style>
:root { color-scheme: light; --akzent: #d62728; --markiert: #9ecae1; --fokus: #ff7f0e; }
body { font-family: system-ui, sans-serif; font-size: 1.4rem; line-height: 1.4; margin: 1rem 2rem; color: #111; background: #fff; }
h1 { font-size: 2rem; margin: 0 0 .2rem; }
.datei { margin: 0 0 1rem; color: #333; }
.buehne { display: flex; flex-wrap: wrap; gap: 1.5rem; align-items: flex-start; }
.zeichnung { flex: 1 1 28rem; min-width: 18rem; }
.zeichnung svg { width: 100%; height: auto; max-height: 75vh; }
.tafel { flex: 1 1 22rem; }
#nummer { font-weight: bold; margin: 0; }
#text { font-size: 1.6rem; margin: .3rem 0; min-height: 2.2em; }
#behaelter { font-family: ui-monospace, monospace; font-size: 1.3rem; margin: .3rem 0; min-height: 1.5em; overflow-wrap: anywhere; }
#ergebnis { font-size: 1.2rem; background: #f3f3f3; padding: .5rem; white-space: pre-wrap; }
nav { display: flex; flex-wrap: wrap; gap: .5rem; align-items: center; margin: 1rem 0; }
button { font-size: 1.3rem; padding: .4rem .9rem; border: 2px solid #333; border-radius: .4rem; background: #f7f7f7; color: #111; cursor: pointer; }
button:disabled { opacity: .45; cursor: default; }
input[type=range] { width: 10rem; }
:focus-visible { outline: 4px solid var(--fokus); outline-offset: 3px; }
.legende { font-size: 1.1rem; color: #333; }
.legende span { padding: 0 .3rem; }
g.node.markiert ellipse, g.node.markiert polygon { fill: var(--markiert); }
g.node.start ellipse { stroke-width: 3; }
g.node.aktuell ellipse { stroke: var(--fokus); stroke-width: 5; }
g.edge.wartend path { stroke-dasharray: 6 4; stroke: #1f77b4; stroke-width: 2; }
g.edge.verworfen path, g.edge.verworfen polygon { stroke: #bbb; }
g.edge.verworfen text { fill: #999; }
g.edge.baum path { stroke: var(--akzent); stroke-width: 4; stroke-dasharray: none; }
g.edge.baum polygon { stroke: var(--akzent); fill: var(--akzent); }
g.edge.aktuell path { stroke: var(--fokus); stroke-width: 6; }
text.abstand { font-size: 13px; fill: #08519c; font-weight: bold; paint-order: stroke; stroke: #fff; stroke-width: 4px; }
@media (prefers-reduced-motion: reduce) { * { transition: none !important; animation: none !important; } }
</style>
)page";

constexpr const char* pageControls = R"page(<div class="tafel">
<nav aria-label="Schritte">
<button type="button" id="anfang" aria-label="Zum Anfang (Pos1)" aria-keyshortcuts="Home">|◀ Anfang</button>
<button type="button" id="zurueck" aria-label="Einen Schritt zurück (Pfeil links)" aria-keyshortcuts="ArrowLeft">◀ Zurück</button>
<button type="button" id="spielen" aria-label="Abspielen" aria-pressed="false">▶ Abspielen</button>
<button type="button" id="weiter" aria-label="Einen Schritt weiter (Pfeil rechts)" aria-keyshortcuts="ArrowRight">Weiter ▶</button>
<button type="button" id="ende" aria-label="Zum Ergebnis (Ende)" aria-keyshortcuts="End">Ende ▶|</button>
<label for="tempo">Tempo</label>
<input type="range" id="tempo" min="1" max="10" value="3" aria-label="Tempo beim Abspielen">
</nav>
<div aria-live="polite">
<p id="nummer"></p>
<p id="text"></p>
<p id="behaelter"></p>
</div>
<pre id="ergebnis" hidden></pre>
<p class="legende">Fett rot: Baum oder Weg bisher · gestrichelt: in der Warteschlange · grau: verworfen ·
gefüllt: markiert · orange: aktueller Knoten und aktuelle Kante</p>
</div>
</main>
)page";

constexpr const char* pageScript = R"page("use strict";
(function () {
  const lauf = JSON.parse(document.getElementById("lauf").textContent);
  const schritte = lauf.schritte;
  const letzter = schritte.length + 1;  // the result, after the last step
  const knoten = Array.from(document.querySelectorAll("g.node[id^=v]"));
  const kanten = Array.from(document.querySelectorAll("g.edge[id^=e]"));
  const knotenNr = id => Number(id.slice(1));
  const abstand = new Map();
  for (const g of knoten) {
    const form = g.querySelector("ellipse");
    if (!form) continue;
    const text = document.createElementNS("http://www.w3.org/2000/svg", "text");
    text.setAttribute("class", "abstand");
    text.setAttribute("x", Number(form.getAttribute("cx")) + Number(form.getAttribute("rx")) + 2);
    text.setAttribute("y", Number(form.getAttribute("cy")) - Number(form.getAttribute("ry")) + 6);
    g.appendChild(text);
    abstand.set(knotenNr(g.id), text);
  }
  const el = id => document.getElementById(id);
  let jetzt = 0;
  let uhr = null;

  // The drawing after the first k steps: every change replayed from the start.
  function zustand(k) {
    const s = { markiert: new Set(), baum: new Map(), wartend: new Map(), verworfen: new Set(), abstand: new Map() };
    const zaehle = (m, id, n) => m.set(id, (m.get(id) || 0) + n);
    for (let i = 0; i < k && i < schritte.length; ++i) {
      for (const [art, id, wert] of schritte[i].d) {
        if (art === "m") s.markiert.add(id);
        else if (art === "t") zaehle(s.baum, id, 1);
        else if (art === "u") zaehle(s.baum, id, -1);
        else if (art === "q") zaehle(s.wartend, id, 1);
        else if (art === "x") zaehle(s.wartend, id, -1);
        else if (art === "g") s.verworfen.add(id);
        else if (art === "d") s.abstand.set(id, wert);
        else if (art === "r") { s.markiert.clear(); s.baum.clear(); s.wartend.clear(); s.verworfen.clear(); s.abstand.clear(); }
      }
    }
    return s;
  }

  function zeige(k) {
    jetzt = Math.max(0, Math.min(letzter, k));
    const ergebnis = jetzt === letzter;
    const s = ergebnis ? zustand(schritte.length) : zustand(jetzt);
    const schritt = jetzt >= 1 && jetzt <= schritte.length ? schritte[jetzt - 1] : null;
    let behaelter = "";
    for (let i = Math.min(jetzt, schritte.length); i >= 1 && !ergebnis; --i) {
      if (schritte[i - 1].c) { behaelter = schritte[i - 1].c; break; }
    }
    const ergebnisKanten = new Set(lauf.kanten);
    const ergebnisKnoten = new Set(lauf.knoten);
    if (ergebnis) {
      for (const id of lauf.kanten) {
        const titel = kanten[id] && kanten[id].querySelector("title");
        if (titel) for (const v of titel.textContent.split(/--|->/)) ergebnisKnoten.add(Number(v));
      }
      if (lauf.start >= 0) ergebnisKnoten.add(lauf.start);
    }
    for (const g of knoten) {
      const v = knotenNr(g.id);
      g.classList.toggle("markiert", ergebnis ? ergebnisKnoten.has(v) : s.markiert.has(v));
      g.classList.toggle("aktuell", !!schritt && schritt.v === v);
      g.classList.toggle("start", v === lauf.start || v === lauf.ziel);
      const text = abstand.get(v);
      if (text) text.textContent = s.abstand.has(v) ? "d = " + s.abstand.get(v) : "";
    }
    for (const g of kanten) {
      const e = knotenNr(g.id);
      g.classList.toggle("baum", ergebnis ? ergebnisKanten.has(e) : (s.baum.get(e) || 0) > 0);
      g.classList.toggle("wartend", !ergebnis && (s.wartend.get(e) || 0) > 0);
      g.classList.toggle("verworfen", !ergebnis && s.verworfen.has(e));
      g.classList.toggle("aktuell", !!schritt && schritt.e === e);
    }
    el("nummer").textContent = ergebnis ? "Ergebnis" : "Schritt " + jetzt + " von " + schritte.length;
    el("text").textContent = schritt ? schritt.t : ergebnis ? "Das Ergebnis, wie das Menü es ausgibt:" : "Der Graph vor dem ersten Schritt";
    el("behaelter").textContent = behaelter;
    el("ergebnis").hidden = !ergebnis;
    el("ergebnis").textContent = ergebnis ? lauf.ergebnis : "";
    el("anfang").disabled = el("zurueck").disabled = jetzt === 0;
    el("weiter").disabled = el("ende").disabled = jetzt === letzter;
    const adresse = "#schritt-" + jetzt;
    if (location.hash !== adresse) {
      try { history.replaceState(null, "", adresse); } catch (fehler) { location.hash = adresse; }
    }
    if (ergebnis) halte();
  }

  function halte() {
    if (uhr !== null) clearInterval(uhr);
    uhr = null;
    el("spielen").textContent = "▶ Abspielen";
    el("spielen").setAttribute("aria-label", "Abspielen");
    el("spielen").setAttribute("aria-pressed", "false");
  }

  function spiele() {
    if (jetzt === letzter) zeige(0);
    uhr = setInterval(() => zeige(jetzt + 1), 3000 / Number(el("tempo").value));
    el("spielen").textContent = "⏸ Pause";
    el("spielen").setAttribute("aria-label", "Pause");
    el("spielen").setAttribute("aria-pressed", "true");
  }

  function ausAdresse() {
    const treffer = /^#schritt-(\d+)$/.exec(location.hash);
    return treffer ? Number(treffer[1]) : 0;
  }

  el("anfang").addEventListener("click", () => zeige(0));
  el("zurueck").addEventListener("click", () => zeige(jetzt - 1));
  el("weiter").addEventListener("click", () => zeige(jetzt + 1));
  el("ende").addEventListener("click", () => zeige(letzter));
  el("spielen").addEventListener("click", () => (uhr === null ? spiele() : halte()));
  el("tempo").addEventListener("change", () => { if (uhr !== null) { halte(); spiele(); } });
  window.addEventListener("hashchange", () => zeige(ausAdresse()));
  document.addEventListener("keydown", ereignis => {
    if (ereignis.altKey || ereignis.ctrlKey || ereignis.metaKey) return;
    const ziel = { Home: 0, End: letzter, ArrowLeft: jetzt - 1, ArrowRight: jetzt + 1 }[ereignis.key];
    if (ziel === undefined || ereignis.target.tagName === "INPUT") return;
    ereignis.preventDefault();
    zeige(ziel);
  });
  zeige(ausAdresse());
})();
)page";

}  // namespace

bool isTooLargeForPage(int vertexCount, int edgeCount) { return vertexCount > pageVertices || edgeCount > pageEdges; }

std::optional<std::string> layoutWithDot(const std::string& dotText, int vertexCount, int edgeCount, std::string& error,
                                         bool& missing) {
    missing = false;
    const IgnoredBrokenPipe ignored;
    Pipe in;
    Pipe out;
    if (!in.ok() || !out.ok()) {
        error = std::string("keine Pipe für dot: ") + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.ends[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.ends[1], 1);
    char program[] = "dot";
    char format[] = "-Tsvg";
    char neato[] = "-Kneato";
    char apart[] = "-Goverlap=scale";
    char* layered[] = {program, format, nullptr};
    char* spring[] = {program, neato, apart, format, nullptr};
    char** argv = vertexCount <= layeredVertices && edgeCount <= layeredEdges ? layered : spring;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    in.close(0);
    out.close(1);
    if (spawned != 0) {
        missing = spawned == ENOENT;
        error = std::string("dot lässt sich nicht starten: ") + std::strerror(spawned);
        return std::nullopt;
    }

    // Write and read in turns, so that neither side waits for the other
    // with a full pipe.
    fcntl(in.ends[1], F_SETFL, O_NONBLOCK);
    std::string svg;
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(dotSeconds);
    bool timedOut = false;
    while (out.ends[0] >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fds[2] = {{out.ends[0], POLLIN, 0}, {in.ends[1], POLLOUT, 0}};
        const nfds_t count = in.ends[1] >= 0 ? 2 : 1;
        if (poll(fds, count, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (count == 2 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in.ends[1], dotText.data() + written, dotText.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == dotText.size()) in.close(1);
        }
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            char buffer[1 << 16];
            const ssize_t n = read(out.ends[0], buffer, sizeof buffer);
            if (n > 0) {
                svg.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                out.close(0);
            }
        }
    }
    in.close(1);
    out.close(0);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        error = "dot brauchte länger als " + std::to_string(dotSeconds) + " Sekunden";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || written != dotText.size()) {
        error = "dot ist gescheitert";
        return std::nullopt;
    }
    // The page holds the drawing itself, without dot's XML prolog.
    const std::size_t begin = svg.find("<svg");
    if (begin == std::string::npos) {
        error = "dot schrieb kein SVG";
        return std::nullopt;
    }
    return svg.substr(begin);
}

void writeTracePage(std::ostream& out, const Trace& trace, const std::string& svg, const std::string& file) {
    const std::string title = htmlEscaped(trace.title);
    out << "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
        << title << " – " << htmlEscaped(file) << "</title>\n"
        << pageStyle << "</head>\n<body>\n<header>\n<h1>" << title
        << "</h1>\n<p class=\"datei\">Graphdatei: " << htmlEscaped(file)
        << "</p>\n</header>\n<main class=\"buehne\">\n<div class=\"zeichnung\" id=\"zeichnung\">\n"
        << svg << "</div>\n"
        << pageControls << "<script type=\"application/json\" id=\"lauf\">";
    writeSteps(out, trace);
    out << "</script>\n<script>\n" << pageScript << "</script>\n</body>\n</html>\n";
}
