// The Werkbank's panel (WerkbankHandler.cpp serves it). The page of a run is
// the very page --html writes, shown in the frame below the panel; every
// change asks the server for the new run and hands the frame the new page.
// The panel keeps the graph (both views of the menu) and the drawing's
// positions, and sends them with each request: the server keeps nothing.
"use strict";
(function () {
  const adresse = new URLSearchParams(location.search);
  const schluessel = adresse.get("schluessel") || "";
  const el = id => document.getElementById(id);
  const rahmen = el("wb-seite-rahmen");

  // What is shown: the file's name, the graph, the answer of its last run.
  let stand = null;
  const verlauf = [];  // earlier states, for undo
  let uebenBeimLaden = false;

  const melden = (text, fehler) => {
    el("wb-meldung").textContent = text;
    el("wb-meldung").classList.toggle("fehler", Boolean(fehler));
  };

  async function anfrage(pfad, daten) {
    const ziel = pfad + "?schluessel=" + encodeURIComponent(schluessel);
    const antwort = await fetch(ziel, daten === undefined ? {} : {
      method: "POST",
      headers: {"Content-Type": "application/json"},
      body: JSON.stringify(daten)
    });
    const text = await antwort.text();
    if (!antwort.ok) {
      let grund = "Fehler " + antwort.status;
      try { grund = JSON.parse(text).fehler || grund; } catch (e) { /* keep the status */ }
      const fehler = new Error(grund);
      fehler.status = antwort.status;
      throw fehler;
    }
    return text;
  }
  const frage = async (pfad, daten) => JSON.parse(await anfrage(pfad, daten));

  const verfahren = () => el("wb-verfahren").value;
  const lauf = () => {
    const daten = {algorithmus: verfahren(), start: Number(el("wb-start").value)};
    if (verfahren() === "dijkstra") daten.ziel = Number(el("wb-ziel").value);
    return daten;
  };

  function knotenWahl(id, anzahl, vorher) {
    const wahl = el(id);
    wahl.textContent = "";
    for (let v = 0; v < anzahl; ++v) wahl.add(new Option(String(v), String(v)));
    if (vorher !== undefined && vorher < anzahl) wahl.value = String(vorher);
  }

  function zielZeigen() {
    const mitZiel = verfahren() === "dijkstra";
    el("wb-ziel").hidden = el("wb-ziel-titel").hidden = !mitZiel;
    const mitStart = verfahren() !== "kruskal";
    el("wb-start").hidden = el("wb-start-titel").hidden = !mitStart;
  }

  function knotenZeigen(anzahl) {
    knotenWahl("wb-start", anzahl, Number(el("wb-start").value || 0));
    knotenWahl("wb-ziel", anzahl, Number(el("wb-ziel").value || anzahl - 1));
    knotenWahl("wb-v", anzahl, Number(el("wb-v").value || 0));
    knotenWahl("wb-w", anzahl, Number(el("wb-w").value || 1));
  }

  // What changed in the result between two runs of the same call.
  function aenderung(vorher, jetzt) {
    if (!vorher || vorher.ruf !== jetzt.ruf) return "";
    const a = vorher.zusammenfassung;
    const b = jetzt.zusammenfassung;
    if ("gewicht" in b) return a.gewicht === b.gewicht ? "Gewicht bleibt " + b.gewicht : "Gewicht " + a.gewicht + " → " + b.gewicht;
    if ("reihenfolge" in b) {
      const text = b.reihenfolge.join(" → ");
      return a.reihenfolge.join(" → ") === text ? "Reihenfolge bleibt " + text : "Reihenfolge jetzt " + text;
    }
    if (b.pfad === null) return a.pfad === null ? b.grund : "Jetzt: " + b.grund;
    const pfad = b.pfad.join(" → ");
    if (a.pfad !== null && a.pfad.join(" → ") === pfad) {
      return a.kosten === b.kosten ? "Pfad bleibt " + pfad : "Pfad bleibt " + pfad + ", Kosten " + a.kosten + " → " + b.kosten;
    }
    return "Pfad jetzt " + pfad + " (Kosten " + (a.pfad === null ? "" : a.kosten + " → ") + b.kosten + ")";
  }

  function zeigen(antwort, vorher) {
    el("wb-aenderung").textContent = aenderung(vorher, antwort);
    rahmen.srcdoc = antwort.seite;
    el("wb-rueckgaengig").disabled = verlauf.length === 0;
  }

  rahmen.addEventListener("load", () => {
    if (!uebenBeimLaden) return;
    uebenBeimLaden = false;
    const schalter = rahmen.contentDocument && rahmen.contentDocument.getElementById("practice-switch");
    if (schalter && schalter.getAttribute("aria-pressed") !== "true") schalter.click();
  });

  // Runs the chosen algorithm on the graph shown, keeping the drawing's
  // places when the graph had one.
  async function laufen() {
    const ruf = JSON.stringify(lauf());
    const antwort = await frage("/api/lauf", Object.assign({graph: stand.graph, datei: stand.datei,
                                                            positionen: stand.positionen}, lauf()));
    antwort.ruf = ruf;
    const vorher = stand.antwort;
    stand.antwort = antwort;
    stand.positionen = antwort.positionen;
    zeigen(antwort, vorher);
  }

  async function graphZeigen(datei, graph) {
    stand = {datei, graph, positionen: null, antwort: null};
    verlauf.length = 0;
    knotenZeigen(graph.knoten);
    await laufen();
  }

  async function oeffnen(datei) {
    const antwort = await frage("/api/oeffnen", {datei});
    el("wb-datei").value = antwort.datei;
    el("wb-name").value = antwort.datei;
    await graphZeigen(antwort.datei, antwort.graph);
    melden(antwort.datei + " geöffnet");
  }

  async function dateienZeigen(gewaehlt) {
    const liste = (await frage("/api/dateien")).dateien;
    const wahl = el("wb-datei");
    wahl.textContent = "";
    for (const name of liste) wahl.add(new Option(name, name));
    if (gewaehlt && liste.includes(gewaehlt)) wahl.value = gewaehlt;
    return liste;
  }

  async function aendern(aktion) {
    const daten = {graph: stand.graph, aktion, v: Number(el("wb-v").value), w: Number(el("wb-w").value)};
    if (aktion === "hinzufuegen") {
      const gewicht = el("wb-gewicht").value.trim();
      daten.gewicht = /^-?\d+$/.test(gewicht) ? Number(gewicht) : gewicht;
    }
    const antwort = await frage("/api/kante", daten);
    melden(antwort.meldung);
    if (!antwort.geaendert) return;
    verlauf.push({graph: stand.graph, antwort: stand.antwort, positionen: stand.positionen});
    stand.graph = antwort.graph;
    await laufen();
  }

  function rueckgaengig() {
    const frueher = verlauf.pop();
    if (!frueher) return;
    const vorher = stand.antwort;
    Object.assign(stand, frueher);
    zeigen(stand.antwort, vorher);
    melden("Rückgängig gemacht");
  }

  async function speichern(ueberschreiben) {
    const datei = el("wb-name").value;
    try {
      const antwort = await frage("/api/speichern", {graph: stand.graph, datei, ueberschreiben});
      stand.datei = datei;
      melden(antwort.meldung);
      await dateienZeigen(datei);
    } catch (fehler) {
      if (fehler.status === 409 && !ueberschreiben && window.confirm(fehler.message)) return speichern(true);
      throw fehler;
    }
  }

  async function alsSeite() {
    const seite = await anfrage("/api/seite", Object.assign({graph: stand.graph, datei: stand.datei}, lauf()));
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([seite], {type: "text/html"}));
    link.download = stand.datei.replace(/\.txt$/, "") + "-" + verfahren() + ".html";
    document.body.appendChild(link);
    link.click();
    link.remove();
    melden(link.download + " gespeichert");
  }

  // A fresh example from the numbers in the address, or from new ones put
  // there, so that the address opens the same example again.
  async function beispiel(saat) {
    const zahl = id => el(id).value.trim();
    const daten = {saat, knoten: zahl("wb-bknoten"), kanten: zahl("wb-bkanten"), von: zahl("wb-bvon"),
                   bis: zahl("wb-bbis"), gleich: el("wb-bgleich").checked};
    for (const name of ["knoten", "kanten", "von", "bis"]) {
      if (/^-?\d+$/.test(daten[name])) daten[name] = Number(daten[name]);
    }
    const antwort = await frage("/api/beispiel", daten);
    const neu = new URLSearchParams({schluessel, beispiel: String(saat), knoten: daten.knoten, kanten: daten.kanten,
                                     von: daten.von, bis: daten.bis, gleich: daten.gleich ? "ja" : "nein"});
    history.replaceState(null, "", "?" + neu.toString());
    uebenBeimLaden = true;
    el("wb-name").value = antwort.datei;
    await graphZeigen(antwort.datei, antwort.graph);
    melden("Neues Beispiel (Saat " + saat + ") im Übungsmodus");
  }

  // Every control reports its failure in the message line.
  const handeln = arbeit => async () => {
    try {
      await arbeit();
    } catch (fehler) {
      melden(fehler.message, true);
    }
  };

  el("wb-datei").addEventListener("change", handeln(() => oeffnen(el("wb-datei").value)));
  el("wb-verfahren").addEventListener("change", handeln(() => { zielZeigen(); return laufen(); }));
  el("wb-start").addEventListener("change", handeln(laufen));
  el("wb-ziel").addEventListener("change", handeln(laufen));
  el("wb-laufen").addEventListener("click", handeln(laufen));
  el("wb-loeschen").addEventListener("click", handeln(() => aendern("loeschen")));
  el("wb-hinzufuegen").addEventListener("click", handeln(() => aendern("hinzufuegen")));
  el("wb-rueckgaengig").addEventListener("click", rueckgaengig);
  el("wb-speichern").addEventListener("click", handeln(() => speichern(false)));
  el("wb-seite").addEventListener("click", handeln(alsSeite));
  el("wb-neu").addEventListener("click", handeln(() => {
    const saat = new Uint32Array(1);
    crypto.getRandomValues(saat);
    return beispiel(saat[0]);
  }));

  handeln(async () => {
    zielZeigen();
    const liste = await dateienZeigen();
    if (adresse.has("beispiel")) {
      for (const [name, id] of [["knoten", "wb-bknoten"], ["kanten", "wb-bkanten"], ["von", "wb-bvon"],
                                ["bis", "wb-bbis"]]) {
        if (adresse.has(name)) el(id).value = adresse.get(name);
      }
      el("wb-bgleich").checked = adresse.get("gleich") === "ja";
      const saat = adresse.get("beispiel");
      return beispiel(/^\d+$/.test(saat) ? Number(saat) : saat);
    }
    if (liste.length === 0) {
      melden("Im Ordner ist keine Graphdatei; „Neues Beispiel“ macht eine");
      return undefined;
    }
    return oeffnen(liste.includes("graph1.txt") ? "graph1.txt" : liste[0]);
  })();
})();
