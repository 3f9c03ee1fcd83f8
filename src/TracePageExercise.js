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
  const questionAt = k => (practising && k >= roundFrom && k < steps.length ? steps[k].q : null);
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
      if (!steps[k].q) continue;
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
      const gone = s.b.has(value) || s.g.has(value);
      return edgeName(value) + (gone ? " hat die Warteschlange schon verlassen." : " ist noch nicht in der Warteschlange.");
    }
    if (f.kind === "vertex" && run.algorithm === "dijkstra") {
      const [d, , where] = s.cells[value];
      return "Bei " + vertexName(value) + ": d[" + value + "] = " + d + (where ? " (" + where + ")" : " (nicht in der Warteschlange)") + ".";
    }
    return "";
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

