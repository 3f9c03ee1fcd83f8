// Plays the steps of the JSON element "lauf" (written by TracePage.cpp) over
// dot's drawing, whose vertices and edges carry the ids v<N> and e<N>. Each
// step lists how the drawing differs from the one before, as replay() in
// Trace.cpp computes it, so the page only sets what it is told.
"use strict";
(function () {
  const lauf = JSON.parse(document.getElementById("lauf").textContent);
  const schritte = lauf.schritte;
  const letzter = schritte.length + 1;  // the result, after the last step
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
  const abstand = new Map();
  for (const [v, g] of knoten) {
    const form = g.querySelector("ellipse");
    if (!form) continue;
    const text = document.createElementNS("http://www.w3.org/2000/svg", "text");
    text.setAttribute("class", "abstand");
    text.setAttribute("x", Number(form.getAttribute("cx")) + Number(form.getAttribute("rx")) + 2);
    text.setAttribute("y", Number(form.getAttribute("cy")) - Number(form.getAttribute("ry")) + 6);
    g.appendChild(text);
    abstand.set(v, text);
  }
  const el = id => document.getElementById(id);
  let jetzt = 0;
  let uhr = null;

  // The drawing after the first k steps: m marked, b tree, w queued,
  // g dropped, a the distance labels.
  function zustand(k) {
    const s = { m: new Set(), b: new Set(), w: new Set(), g: new Set(), a: new Map() };
    for (let i = 0; i < k && i < schritte.length; ++i) {
      for (const [art, id, wert] of schritte[i].d) {
        if (art === "a") {
          if (wert) s.a.set(id, wert); else s.a.delete(id);
        } else if (wert) {
          s[art].add(id);
        } else {
          s[art].delete(id);
        }
      }
    }
    return s;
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
    for (const [v, g] of knoten) {
      g.classList.toggle("markiert", ergebnis ? ergebnisKnoten.has(v) : s.m.has(v));
      g.classList.toggle("aktuell", !!schritt && schritt.v === v);
      g.classList.toggle("start", v === lauf.start || v === lauf.ziel);
      const text = abstand.get(v);
      if (text) text.textContent = s.a.has(v) ? "d = " + s.a.get(v) : "";
    }
    for (const [e, g] of kanten) {
      g.classList.toggle("baum", ergebnis ? ergebnisKanten.has(e) : s.b.has(e));
      g.classList.toggle("wartend", !ergebnis && s.w.has(e));
      g.classList.toggle("verworfen", !ergebnis && s.g.has(e));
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
    // Alt+Left and the like belong to the browser (history, tabs).
    if (ereignis.altKey || ereignis.ctrlKey || ereignis.metaKey) return;
    const ziel = { Home: 0, End: letzter, ArrowLeft: jetzt - 1, ArrowRight: jetzt + 1 }[ereignis.key];
    if (ziel === undefined || ereignis.target.tagName === "INPUT") return;
    ereignis.preventDefault();
    zeige(ziel);
  });
  zeige(ausAdresse());
})();
