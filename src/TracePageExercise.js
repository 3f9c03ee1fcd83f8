// The page's script, continued: exercise mode, its questions, verdicts and
// score.

  // Exercise mode: a round asks the questions from the step it began at.
  // A question passed by any way forward (Weiter, Ende, playing, the
  // address) counts as skipped; answers and skips stay with their step.
  let practising = false;
  let roundFrom = 0;
  const answers = new Map();  // step index -> {value, right, verdict}
  const skipped = new Set();
  let hint = null;            // {at, text}: a word on the student's last click, for this step only
  let halted = null;          // {at, text}: why playing stopped here
  // Questions whose answer no one can miss: Dijkstra's comparison with
  // d = ∞, Kruskal joining two vertices that are still alone. Found once,
  // walking the steps' changes.
  const obvious = new Set();
  if (run.algorithm === "dijkstra" || run.algorithm === "kruskal") {
    const inTree = new Set();
    const d = run.table.map(row => row[0]);
    steps.forEach((step, k) => {
      const [a, b] = ends[step.e] || [-1, -1];
      if (step.q && step.q.kind === "choice" && a >= 0) {
        if (run.algorithm === "dijkstra" ? d[b] === "∞" : a !== b && !inTree.has(a) && !inTree.has(b)) obvious.add(k);
      }
      for (const [kind, id, on] of step.d) if (kind === "m") { if (on) inTree.add(id); else inTree.delete(id); }
      for (const [v, column, text] of step.x) if (column === 0) d[v] = text;
    });
  }
  const asks = k => !!steps[k].q && !(el("skip-obvious").checked && obvious.has(k));
  const questionAt = k => (practising && k >= roundFrom && k < steps.length && asks(k) ? steps[k].q : null);
  const questionOpen = () => !!questionAt(at) && !answers.has(at) && !skipped.has(at);

  function go(k) {
    const target = Math.max(0, Math.min(resultStep, k));
    for (let j = at; j < target; ++j) {
      if (questionAt(j) && !answers.has(j)) skipped.add(j);
    }
    show(target);
  }

  function score() {
    let total = 0;
    let right = 0;
    let passed = 0;
    for (let k = roundFrom; k < steps.length; ++k) {
      if (!asks(k)) continue;
      ++total;
      if (answers.has(k)) { ++passed; if (answers.get(k).right) ++right; } else if (skipped.has(k)) ++passed;
    }
    const end = at >= steps.length;  // no question follows the last step
    const asked = end ? total : passed;
    if (asked === 0) return end ? "Ende der Übung: hier gab es keine Frage." : "";
    const skips = asked - [...answers.keys()].filter(k => k >= roundFrom).length;
    return (end ? "Ende der Übung: " : "Bisher ") + right + " von " + asked + " richtig, " + skips + " übersprungen";
  }

  function showQuestion() {
    el("practice").hidden = !practising;
    for (const g of [...vertices.values(), ...edges.values()]) g.setAttribute("tabindex", practising ? "0" : "-1");
    el("choices").textContent = "";
    el("score").textContent = practising ? score() : "";
    el("halt-note").textContent = practising && halted && halted.at === at && questionOpen() ? halted.text : "";
    if (!practising) return;
    const before = answers.get(at - 1);
    el("verdict").textContent = hint ? hint.text
      : before ? before.verdict
      : skipped.has(at - 1) ? "Übersprungen: dieser Schritt zeigt, was die Antwort gewesen wäre."
      : at === roundFrom ? "Üben: Vor jedem gefragten Schritt wählst du, was als Nächstes kommt."
      : "";
    const f = questionAt(at);
    if (!f) {
      el("question").textContent = at < steps.length ? "Hier wird nichts gefragt: weiter mit Weiter ▶." : "";
      return;
    }
    if (answers.has(at)) {
      el("question").textContent = "Deine Antwort hier: " + answerName(f, answers.get(at).value) + " (" +
        (answers.get(at).right ? "richtig" : "falsch") + "). Eine neue Runde fragt noch einmal.";
      return;
    }
    if (skipped.has(at)) {
      el("question").textContent = "Diese Frage hast du übersprungen. Eine neue Runde fragt noch einmal.";
      return;
    }
    if (f.kind === "vertex") {
      el("question").textContent = "Frage: Welcher Knoten kommt als Nächstes dran? Wähle ihn in der Zeichnung (Klick, oder Tab und Enter).";
    } else if (f.kind === "edge") {
      el("question").textContent = "Frage: Welche Kante kommt als Nächstes aus der Warteschlange? Wähle sie in der Zeichnung (Klick, oder Tab und Enter).";
    } else {
      el("question").textContent = "Frage: " + edgeName(steps[at].e) + ": " + f.choices.join(" oder ") + "?";
      f.choices.forEach((text, k) => {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = text;
        button.addEventListener("click", () => answer(k));
        el("choices").appendChild(button);
      });
    }
  }

  const answerName = (f, value) => (f.kind === "vertex" ? vertexName(value) : f.kind === "edge" ? edgeName(value) : f.choices[value]);

  // The student's answer to the open question; the step follows with the
  // verdict and, for a wrong answer, the reason the recorded run gives.
  function answer(value) {
    if (!questionOpen()) return;
    const f = steps[at].q;
    let verdict;
    let right = true;
    if (value === f.answer) {
      verdict = "Richtig: " + answerName(f, value) + ".";
    } else if (f.ties.includes(value)) {
      verdict = "Richtig, " + answerName(f, value) + " ist " + f.rule + ".";
    } else {
      right = false;
      const reason = [f.reason, standing(f, value)].filter(x => x).join(" ");
      verdict = "Falsch: " + answerName(f, value) + ". Richtig ist " + answerName(f, f.answer) +
        (f.ties.length ? " (" + f.rule + ")" : "") + "." + (reason ? " " + reason : "");
    }
    answers.set(at, { value, right, verdict });
    go(at + 1);
  }

  // Where the wrong answer stands at this step, from the recorded state:
  // an edge outside the queue, not yet queued or gone; a vertex's d.
  function standing(f, value) {
    const s = stateAfter(at);
    if (f.kind === "edge") {
      // A queued edge that is no tie is heavier than the one taken.
      if (s.w.has(value)) return edgeName(value) + " wartet zwar, ist aber schwerer als " + edgeName(f.answer) + ".";
      if (s.b.has(value) || s.g.has(value)) return edgeName(value) + " hat die Warteschlange schon verlassen.";
      return edgeName(value) + neverQueued(value);
    }
    if (f.kind === "vertex" && run.algorithm === "dijkstra") {
      const [d, , where] = s.cells[value];
      return "Bei " + vertexName(value) + ": d[" + value + "] = " + d + (where ? " (" + where + ")" : " (nicht in der Warteschlange)") + ".";
    }
    return "";
  }

  // Why an edge outside the queue that never left it is there: Prim queues
  // an edge when one end joins the tree and the other is not in it, so a
  // loop and an edge the start cannot reach never enter the queue. (An
  // edge between two vertices of the tree was queued when the first joined.)
  const reached = new Set(run.start >= 0 ? [run.start] : []);
  for (let grew = true; grew;) {
    grew = false;
    for (const [a, b] of ends) {
      if (reached.has(a) !== reached.has(b)) { reached.add(a); reached.add(b); grew = true; }
    }
  }
  function neverQueued(e) {
    const [a, b] = ends[e] || [-1, -1];
    if (a === b) return " wird nie eingereiht: eine Schleife führt zu keinem neuen Knoten.";
    if (run.algorithm === "prim" && !reached.has(a)) return " wird nie eingereiht: sie liegt in einer anderen Komponente als der Startknoten.";
    return " ist noch nicht in der Warteschlange.";
  }

  function choose(kind, k) {
    if (!questionOpen()) return;
    const f = steps[at].q;
    if (f.kind !== kind) {
      hint = { at, text: f.kind === "vertex" ? "Gefragt ist ein Knoten." : f.kind === "edge" ? "Gefragt ist eine Kante." : "Gefragt ist eine Entscheidung: wähle sie bei der Frage." };
      showQuestion();
      return;
    }
    answer(k);
  }
  for (const [v, g] of vertices) g.addEventListener("click", event => { event.stopPropagation(); choose("vertex", v); });
  for (const [e, g] of edges) g.addEventListener("click", event => { event.stopPropagation(); choose("edge", e); });
  if (svg) {
    svg.addEventListener("click", () => {
      if (!questionOpen()) return;
      hint = { at, text: "Daneben: dort ist weder ein Knoten noch eine Kante. Klicke auf einen Kreis oder eine Linie." };
      showQuestion();
    });
  }

  // A new round: no answers, no skips, asked from `from` on.
  function startRound(from) {
    practising = true;
    roundFrom = from;
    answers.clear();
    skipped.clear();
    hint = null;
    halt();
    el("practice-switch").setAttribute("aria-pressed", "true");
    show(from);
  }
  function stopPractice() {
    practising = false;
    hint = null;
    el("practice-switch").setAttribute("aria-pressed", "false");
    show(at);
  }
  const switchPractice = () => (practising ? stopPractice() : startRound(at === resultStep ? 0 : at));

