// Plays the steps of the JSON element "lauf" (written by TracePage.cpp) over
// dot's drawing, whose vertices and edges carry the ids v<N> and e<N>. Each
// step lists how the drawing and the state table differ from the step
// before, as replay() in Trace.cpp computes them, so the page only sets what
// it is told. Exercise mode asks for each step the recorded run marks as a
// question before showing it.
"use strict";
(function () {
  const lauf = JSON.parse(document.getElementById("lauf").textContent);
  const schritte = lauf.schritte;
  const letzter = schritte.length + 1;  // the result, after the last step
  const svgNs = "http://www.w3.org/2000/svg";
  const el = id => document.getElementById(id);
  const zeichnung = (prefix, anzahl) => {
    const gefunden = new Map();
    for (let nr = 0; nr < anzahl; ++nr) {
      const g = document.getElementById(prefix + nr);
      if (g) gefunden.set(nr, g);
    }
    return gefunden;
  };
  const knoten = zeichnung("v", lauf.knotenzahl);
  const kanten = zeichnung("e", lauf.kantenzahl);
  const knotenName = v => "Knoten " + v;
  const kantenName = e => lauf.kantennamen[e] || "Kante " + e;

  // Start and target get a ring of their own, drawn from dot's ellipse.
  for (const [v, art] of [[lauf.start, "start"], [lauf.ziel, "ziel"]]) {
    const g = knoten.get(v);
    const form = g && g.querySelector("ellipse");
    if (!form) continue;
    const ring = document.createElementNS(svgNs, "ellipse");
    for (const name of ["cx", "cy"]) ring.setAttribute(name, form.getAttribute(name));
    ring.setAttribute("rx", Number(form.getAttribute("rx")) + 5);
    ring.setAttribute("ry", Number(form.getAttribute("ry")) + 5);
    ring.setAttribute("class", "ring " + art);
    g.insertBefore(ring, g.firstChild);
  }
  // Vertices and edges can be reached by keyboard and named by screen
  // readers; exercise mode puts them into the tab order.
  for (const [v, g] of knoten) {
    g.setAttribute("role", "button");
    g.setAttribute("aria-label", knotenName(v) + (v === lauf.start ? " (Start)" : v === lauf.ziel ? " (Ziel)" : ""));
  }
  for (const [e, g] of kanten) {
    g.setAttribute("role", "button");
    g.setAttribute("aria-label", kantenName(e));
  }

  // The state table: a row per vertex, the vertex in its first cell.
  const zellen = [];
  {
    const kopf = document.createElement("tr");
    for (const titel of ["Knoten", ...lauf.spalten]) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = titel;
      kopf.appendChild(th);
    }
    el("tabelle").tHead.appendChild(kopf);
    const rumpf = el("tabelle").tBodies[0];
    for (let v = 0; v < lauf.knotenzahl; ++v) {
      const zeile = document.createElement("tr");
      const th = document.createElement("th");
      th.scope = "row";
      th.textContent = v;
      zeile.appendChild(th);
      zellen.push(lauf.spalten.map(() => zeile.appendChild(document.createElement("td"))));
      rumpf.appendChild(zeile);
    }
  }
  const codeZeilen = lauf.code.map(text => {
    const li = document.createElement("li");
    li.textContent = text;
    el("code").appendChild(li);
    return li;
  });

  // The legend names only the states this algorithm has, in its words.
  const legenden = {
    dfs: [["knoten markiert", "besucht (markiert)"], ["knoten aktuell", "aktueller Knoten"],
          ["kante baum", "Baumkante: edgeTo"], ["kante verworfen", "führt zu einem schon markierten Knoten"],
          ["kante aktuell", "aktuelle Kante"], ["knoten start", "Startknoten (Ring)"]],
    bfs: [["knoten wartet", "in der Warteschlange"], ["knoten markiert", "aus der Warteschlange genommen"],
          ["knoten aktuell", "aktueller Knoten"], ["kante baum", "Baumkante: edgeTo"],
          ["kante verworfen", "führt zu einem schon markierten Knoten"], ["kante aktuell", "aktuelle Kante"],
          ["knoten start", "Startknoten (Ring)"]],
    prim: [["knoten markiert", "im Baum"], ["knoten aktuell", "aktueller Knoten"], ["kante baum", "Baumkante"],
           ["kante wartend", "in der Warteschlange"], ["kante verworfen", "verworfen: beide Enden im Baum"],
           ["kante aktuell", "aktuelle Kante"], ["knoten start", "Startknoten (Ring)"]],
    kruskal: [["knoten markiert", "Ende einer behaltenen Kante"], ["kante baum", "Kante des Waldes"],
              ["kante wartend", "in der Warteschlange"], ["kante verworfen", "verworfen: schlösse einen Kreis"],
              ["kante aktuell", "aktuelle Kante"]],
    dijkstra: [["knoten wartet", "in der Warteschlange"], ["knoten markiert", "herausgenommen"],
               ["knoten aktuell", "aktueller Knoten"], ["kante baum", "edgeTo: Kante des besten Wegs bisher"],
               ["kante aktuell", "aktuelle Kante"], ["kante kreis", "negativer Zyklus"],
               ["knoten start", "Startknoten (Ring)"], ["knoten ziel", "Ziel (gestrichelter Ring)"]],
  };
  for (const [art, text] of legenden[lauf.algorithmus] || []) {
    const li = document.createElement("li");
    const bild = document.createElementNS(svgNs, "svg");
    bild.setAttribute("viewBox", "0 0 44 24");
    bild.setAttribute("aria-hidden", "true");
    const [form, zustand] = art.split(" ");
    const g = document.createElementNS(svgNs, "g");
    g.setAttribute("class", (form === "knoten" ? "node " : "edge ") + zustand);
    if (form === "knoten") {
      if (zustand === "start" || zustand === "ziel") {
        const ring = document.createElementNS(svgNs, "ellipse");
        ring.setAttribute("class", "ring " + zustand);
        Object.entries({ cx: 22, cy: 12, rx: 20, ry: 11 }).forEach(([k, w]) => ring.setAttribute(k, w));
        g.appendChild(ring);
      }
      const e = document.createElementNS(svgNs, "ellipse");
      Object.entries({ cx: 22, cy: 12, rx: 15, ry: 8, fill: "none", stroke: "black" }).forEach(([k, w]) => e.setAttribute(k, w));
      g.appendChild(e);
    } else {
      const p = document.createElementNS(svgNs, "path");
      p.setAttribute("d", "M2,12 L42,12");
      p.setAttribute("stroke", "black");
      g.appendChild(p);
    }
    bild.appendChild(g);
    li.appendChild(bild);
    li.appendChild(document.createTextNode(" " + text));
    el("legende").appendChild(li);
  }

  // Zoom for large graphs: the drawing's viewBox shrinks around its middle,
  // or, when following, around the current edge or vertex.
  const bild = document.querySelector("#zeichnung svg");
  const ganz = bild ? bild.getAttribute("viewBox").trim().split(/[\s,]+/).map(Number) : null;
  const stufen = [1, 1.5, 2, 3, 4, 6];
  let stufe = 0;
  {
    const lupe = document.createElement("div");
    lupe.className = "lupe";
    lupe.setAttribute("role", "group");
    lupe.setAttribute("aria-label", "Zoom");
    lupe.innerHTML = '<button type="button" id="kleiner" aria-label="Verkleinern (Minus)" aria-keyshortcuts="-">−</button>' +
      '<span id="zoomstufe" aria-live="polite"></span>' +
      '<button type="button" id="groesser" aria-label="Vergrößern (Plus)" aria-keyshortcuts="+">+</button>' +
      '<label><input type="checkbox" id="folgen" checked> der aktuellen Kante folgen</label>';
    el("zeichnung").insertBefore(lupe, el("zeichnung").firstChild);
  }
  function mitte(g) {
    // The element's box in the drawing's own coordinates (those of the viewBox).
    const box = g.getBBox();
    const m = bild.getScreenCTM().inverse().multiply(g.getScreenCTM());
    const punkt = (x, y) => ({ x: m.a * x + m.c * y + m.e, y: m.b * x + m.d * y + m.f });
    const a = punkt(box.x, box.y);
    const b = punkt(box.x + box.width, box.y + box.height);
    return [(a.x + b.x) / 2, (a.y + b.y) / 2];
  }
  function zoome(schritt) {
    if (!ganz) return;
    const faktor = stufen[stufe];
    el("zoomstufe").textContent = faktor === 1 ? "ganzer Graph" : faktor + "×";
    el("kleiner").disabled = stufe === 0;
    el("groesser").disabled = stufe === stufen.length - 1;
    const [x0, y0, w0, h0] = ganz;
    let [cx, cy] = [x0 + w0 / 2, y0 + h0 / 2];
    const fokus = schritt && (kanten.get(schritt.e) || knoten.get(schritt.v));
    if (faktor > 1 && el("folgen").checked && fokus) [cx, cy] = mitte(fokus);
    const w = w0 / faktor;
    const h = h0 / faktor;
    const x = Math.min(Math.max(cx - w / 2, x0), x0 + w0 - w);
    const y = Math.min(Math.max(cy - h / 2, y0), y0 + h0 - h);
    bild.setAttribute("viewBox", [x, y, w, h].join(" "));
  }
  const schrittJetzt = () => (jetzt >= 1 && jetzt <= schritte.length ? schritte[jetzt - 1] : null);
  el("groesser").addEventListener("click", () => { stufe = Math.min(stufe + 1, stufen.length - 1); zoome(schrittJetzt()); behalteFokus(); });
  el("kleiner").addEventListener("click", () => { stufe = Math.max(stufe - 1, 0); zoome(schrittJetzt()); behalteFokus(); });
  el("folgen").addEventListener("change", () => zoome(schrittJetzt()));

  let jetzt = 0;
  let uhr = null;
  let ueben = false;
  const beantwortet = new Set();  // steps already asked in exercise mode
  let richtig = 0;
  let gefragt = 0;

  // The drawing and the table after the first k steps: m marked, p waiting
  // (vertices); b tree, w queued, g dropped, k cycle (edges).
  function zustand(k) {
    const s = { m: new Set(), p: new Set(), b: new Set(), w: new Set(), g: new Set(), k: new Set(),
                zellen: lauf.tabelle.map(zeile => zeile.slice()), notiz: "" };
    for (let i = 0; i < k && i < schritte.length; ++i) {
      for (const [art, id, wert] of schritte[i].d) {
        if (wert) s[art].add(id); else s[art].delete(id);
      }
      for (const [v, spalte, text] of schritte[i].zellen) s.zellen[v][spalte] = text;
      s.notiz = schritte[i].n;
    }
    return s;
  }

  function frageOffen() {
    return ueben && jetzt < schritte.length && schritte[jetzt].f !== null && !beantwortet.has(jetzt);
  }

  function zeige(k) {
    jetzt = Math.max(0, Math.min(letzter, k));
    const ergebnis = jetzt === letzter;
    const s = zustand(Math.min(jetzt, schritte.length));
    const schritt = jetzt >= 1 && jetzt <= schritte.length ? schritte[jetzt - 1] : null;
    let behaelter = "";
    for (let i = Math.min(jetzt, schritte.length); i >= 1 && !ergebnis; --i) {
      if (schritte[i - 1].c) { behaelter = schritte[i - 1].c; break; }
    }
    const ergebnisKanten = new Set(lauf.kanten);
    const ergebnisKnoten = new Set(lauf.knoten);
    const kreis = new Set(lauf.kreis);
    for (const [v, g] of knoten) {
      g.classList.toggle("markiert", ergebnis ? ergebnisKnoten.has(v) : s.m.has(v));
      g.classList.toggle("wartet", !ergebnis && s.p.has(v));
      g.classList.toggle("aktuell", !!schritt && schritt.v === v);
    }
    for (const [e, g] of kanten) {
      g.classList.toggle("baum", ergebnis ? ergebnisKanten.has(e) : s.b.has(e));
      g.classList.toggle("wartend", !ergebnis && s.w.has(e));
      g.classList.toggle("verworfen", !ergebnis && s.g.has(e));
      g.classList.toggle("kreis", ergebnis ? kreis.has(e) : s.k.has(e));
      g.classList.toggle("aktuell", !!schritt && schritt.e === e);
      // The edge a decision asks about.
      g.classList.toggle("gefragt", frageOffen() && schritte[jetzt].f.art === "wahl" && schritte[jetzt].e === e);
    }
    const neu = new Set((schritt ? schritt.zellen : []).map(([v, spalte]) => v + "," + spalte));
    zellen.forEach((zeile, v) => zeile.forEach((td, spalte) => {
      td.textContent = s.zellen[v][spalte];
      const geaendert = neu.has(v + "," + spalte);
      td.classList.toggle("neu", geaendert);
      if (geaendert) td.setAttribute("aria-describedby", "geaendert"); else td.removeAttribute("aria-describedby");
    }));
    el("notiz").textContent = s.notiz;
    const namen = (schritt ? schritt.zellen : []).map(([v, spalte]) => lauf.kurz[spalte] + "[" + v + "]");
    el("geaendert").textContent = namen.length ? "Geändert: " + namen.join(", ") : "";
    codeZeilen.forEach((li, nr) => {
      if (schritt && schritt.z === nr) li.setAttribute("aria-current", "step"); else li.removeAttribute("aria-current");
    });
    el("nummer").textContent = ergebnis ? "Ergebnis" : "Schritt " + jetzt + " von " + schritte.length;
    el("text").textContent = schritt ? schritt.t : ergebnis ? "Das Ergebnis, wie das Menü es ausgibt:" : "Der Graph vor dem ersten Schritt";
    el("behaelter").textContent = behaelter;
    el("ergebnis").hidden = !ergebnis;
    el("ergebnis").textContent = ergebnis ? lauf.ergebnis : "";
    el("anfang").disabled = el("zurueck").disabled = jetzt === 0;
    el("weiter").disabled = el("ende").disabled = jetzt === letzter;
    zeigeFrage();
    zoome(schritt);
    const adresse = ueben ? "#ueben" : "#schritt-" + jetzt;
    if (location.hash !== adresse) {
      try { history.replaceState(null, "", adresse); } catch (fehler) { location.hash = adresse; }
    }
    if (ergebnis) halte();
    behalteFokus();
  }

  // A control that a step disables (Zurück at step 1, Weiter at the end)
  // hands the focus on to its neighbour instead of dropping it to the page.
  function behalteFokus() {
    const aktiv = document.activeElement;
    if (aktiv && aktiv !== document.body && !aktiv.disabled && aktiv.isConnected &&
        !(aktiv.closest && aktiv.closest("[hidden]"))) return;
    const wahl = el("wahl").querySelector("button");
    const ersatz = [wahl, el("weiter"), el("zurueck"), el("anfang"), el("schalter-ueben"), el("groesser"), el("kleiner")].find(b => b && !b.disabled && !b.closest("[hidden]"));
    if (ersatz) ersatz.focus({ preventScroll: true });
  }

  function zeigeFrage() {
    el("uebung").hidden = !ueben;
    const offen = frageOffen();
    for (const g of [...knoten.values(), ...kanten.values()]) g.setAttribute("tabindex", ueben ? "0" : "-1");
    el("wahl").textContent = "";
    el("punkte").textContent = gefragt === 0 ? "" :
      (jetzt >= schritte.length ? "Ende der Übung: " : "Bisher ") + richtig + " von " + gefragt + " richtig";
    if (!offen) {
      el("frage").textContent = ueben && jetzt < schritte.length ? "Hier wird nichts gefragt: weiter mit Weiter ▶." : "";
      return;
    }
    const f = schritte[jetzt].f;
    if (f.art === "knoten") {
      el("frage").textContent = "Frage: Welcher Knoten kommt als Nächstes dran? Wähle ihn in der Zeichnung (Klick, oder Tab und Enter).";
    } else if (f.art === "kante") {
      el("frage").textContent = "Frage: Welche Kante kommt als Nächstes aus der Warteschlange? Wähle sie in der Zeichnung (Klick, oder Tab und Enter).";
    } else {
      el("frage").textContent = "Frage: " + kantenName(schritte[jetzt].e) + ": " + f.wahl.join(" oder ") + "?";
      f.wahl.forEach((text, nr) => {
        const knopf = document.createElement("button");
        knopf.type = "button";
        knopf.textContent = text;
        knopf.addEventListener("click", () => antworte(nr));
        el("wahl").appendChild(knopf);
      });
    }
  }

  // The student's answer to the open question; the step follows with its
  // reason.
  function antworte(wert) {
    if (!frageOffen()) return;
    const f = schritte[jetzt].f;
    const name = nr => f.art === "knoten" ? knotenName(nr) : f.art === "kante" ? kantenName(nr) : f.wahl[nr];
    let urteil;
    if (wert === f.richtig) {
      urteil = "Richtig: " + name(wert) + ".";
      ++richtig;
    } else if (f.gleich.includes(wert)) {
      urteil = "Richtig, " + name(wert) + " ist " + f.regel + ".";
      ++richtig;
    } else {
      urteil = "Falsch: " + name(wert) + ". Richtig ist " + name(f.richtig) + (f.gleich.length ? " (" + f.regel + ")" : "") + ".";
    }
    ++gefragt;
    beantwortet.add(jetzt);
    el("urteil").textContent = urteil;
    zeige(jetzt + 1);
  }

  function waehle(art, nr) {
    if (!frageOffen()) return;
    const f = schritte[jetzt].f;
    if (f.art !== art) {
      el("urteil").textContent = f.art === "knoten" ? "Gefragt ist ein Knoten." : f.art === "kante" ? "Gefragt ist eine Kante." : "Gefragt ist eine Entscheidung: wähle unten.";
      return;
    }
    antworte(nr);
  }
  for (const [v, g] of knoten) g.addEventListener("click", () => waehle("knoten", v));
  for (const [e, g] of kanten) g.addEventListener("click", () => waehle("kante", e));

  function schalteUeben(an) {
    ueben = an;
    halte();
    el("schalter-ueben").setAttribute("aria-pressed", an ? "true" : "false");
    el("spielen").disabled = an;
    el("urteil").textContent = an ? "Üben: Vor jedem gefragten Schritt wählst du, was als Nächstes kommt." : "";
    zeige(jetzt);
  }

  function halte() {
    if (uhr !== null) clearInterval(uhr);
    uhr = null;
    el("spielen").textContent = "▶ Abspielen";
    el("spielen").setAttribute("aria-label", "Abspielen (Leertaste)");
    el("spielen").setAttribute("aria-pressed", "false");
  }

  function spiele() {
    if (ueben) return;
    if (jetzt === letzter) zeige(0);
    uhr = setInterval(() => zeige(jetzt + 1), 3000 / Number(el("tempo").value));
    el("spielen").textContent = "⏸ Pause";
    el("spielen").setAttribute("aria-label", "Pause (Leertaste)");
    el("spielen").setAttribute("aria-pressed", "true");
  }
  const spieleOderHalte = () => (uhr === null ? spiele() : halte());

  function ausAdresse() {
    const treffer = /^#schritt-(\d+)$/.exec(location.hash);
    return treffer ? Number(treffer[1]) : 0;
  }

  el("anfang").addEventListener("click", () => zeige(0));
  el("zurueck").addEventListener("click", () => zeige(jetzt - 1));
  el("weiter").addEventListener("click", () => zeige(jetzt + 1));
  el("ende").addEventListener("click", () => zeige(letzter));
  el("spielen").addEventListener("click", spieleOderHalte);
  el("schalter-ueben").addEventListener("click", () => schalteUeben(!ueben));
  el("tempo").addEventListener("change", () => { if (uhr !== null) { halte(); spiele(); } });
  window.addEventListener("hashchange", () => {
    if (location.hash === "#ueben") { if (!ueben) schalteUeben(true); } else if (!ueben) zeige(ausAdresse());
  });
  document.addEventListener("keydown", ereignis => {
    // Alt+Left and the like belong to the browser (history, tabs).
    if (ereignis.altKey || ereignis.ctrlKey || ereignis.metaKey) return;
    const ziel = ereignis.target;
    if (ereignis.key === "Enter" && ziel.getAttribute && ziel.getAttribute("role") === "button" && ziel.id) {
      ereignis.preventDefault();
      const nr = Number(ziel.id.slice(1));
      waehle(ziel.id[0] === "v" ? "knoten" : "kante", nr);
      return;
    }
    if (ereignis.key === " ") {
      // The key plays and pauses wherever the focus is; the focused button
      // is not pressed as well.
      ereignis.preventDefault();
      if (!ueben) spieleOderHalte();
      return;
    }
    if ((ereignis.key === "+" || ereignis.key === "-") && ziel.tagName !== "INPUT") {
      ereignis.preventDefault();
      el(ereignis.key === "+" ? "groesser" : "kleiner").click();
      return;
    }
    if (ereignis.key === "u" || ereignis.key === "U") {
      if (ziel.tagName === "INPUT") return;
      ereignis.preventDefault();
      schalteUeben(!ueben);
      return;
    }
    const schritt = { Home: 0, End: letzter, ArrowLeft: jetzt - 1, ArrowRight: jetzt + 1 }[ereignis.key];
    if (schritt === undefined || ziel.tagName === "INPUT") return;
    ereignis.preventDefault();
    zeige(schritt);
  });
  document.addEventListener("keyup", ereignis => { if (ereignis.key === " ") ereignis.preventDefault(); });
  el("weiter").focus({ preventScroll: true });
  if (location.hash === "#ueben") schalteUeben(true); else zeige(ausAdresse());
})();
