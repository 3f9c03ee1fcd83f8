// The page's script, its end: playing, the address, the controls and the
// keys; the last lines show the first step and close the closure.

  let timer = null;

  function halt() {
    if (timer !== null) clearInterval(timer);
    timer = null;
    el("play").textContent = "▶ Abspielen";
    el("play").setAttribute("aria-label", "Abspielen (Leertaste)");
    el("play").setAttribute("aria-pressed", "false");
  }

  // Playing stops at an open question rather than passing it, and says so.
  function stoppedAtQuestion() {
    halted = { at, text: "Angehalten: hier ist eine Frage offen. Beantworte sie, oder überspringe sie mit Weiter ▶." };
    showQuestion();
  }
  function tick() {
    if (questionOpen()) { halt(); stoppedAtQuestion(); return; }
    go(at + 1);
  }
  function play() {
    if (questionOpen()) { stoppedAtQuestion(); return; }
    if (at === resultStep) show(practising ? roundFrom : 0);
    timer = setInterval(tick, 3000 / Number(el("speed").value));
    el("play").textContent = "⏸ Pause";
    el("play").setAttribute("aria-label", "Pause (Leertaste)");
    el("play").setAttribute("aria-pressed", "true");
  }
  const playOrHalt = () => (timer === null ? play() : halt());

  // The full-screen view: drawing, step line and table, nothing else; the
  // browser's full screen where it allows one. Leaving it (Esc) ends the view.
  function switchFullView() {
    const on = !document.body.classList.contains("full-view");
    document.body.classList.toggle("full-view", on);
    el("full-view").setAttribute("aria-pressed", String(on));
    el("full-view").textContent = on ? "Vollbild beenden" : "Vollbild";
    try {
      if (on && document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
    } catch (error) { /* the view works without the browser's full screen */ }
    fitPage();
    keepFocus();
  }
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement && document.body.classList.contains("full-view")) switchFullView();
  });

  // "#schritt-N", "#ueben" and "#ueben-schritt-N".
  function fromAddress() {
    const found = /^#(ueben)?(?:-?schritt-(\d+))?$/.exec(location.hash);
    if (!found) return { practice: false, step: 0 };
    return { practice: !!found[1], step: found[2] ? Number(found[2]) : 0 };
  }
  function followAddress() {
    const { practice, step } = fromAddress();
    if (practice && !practising) startRound(step);
    else if (practice) go(step);
    else if (practising) { practising = false; el("practice-switch").setAttribute("aria-pressed", "false"); show(step); }
    else show(step);
  }

  el("first").addEventListener("click", () => show(0));
  el("back").addEventListener("click", () => show(at - 1));
  el("next").addEventListener("click", () => go(at + 1));
  el("last").addEventListener("click", () => go(resultStep));
  el("play").addEventListener("click", playOrHalt);
  el("practice-switch").addEventListener("click", switchPractice);
  el("new-round").addEventListener("click", () => startRound(0));
  el("print-step").addEventListener("click", () => printStep(false));
  el("print-worksheet").addEventListener("click", () => printStep(true));
  el("save-svg").addEventListener("click", saveSvg);
  el("full-view").addEventListener("click", switchFullView);
  el("skip-obvious").addEventListener("change", () => show(at));
  el("skip-obvious-option").hidden = !obvious.size;
  el("speed").addEventListener("change", () => { if (timer !== null) { halt(); play(); } });
  window.addEventListener("hashchange", followAddress);

  // Keys: a focused control keeps Space and Enter for itself; the playing
  // keys act where the focus is on the drawing, on the step controls or on
  // nothing in particular.
  document.addEventListener("keydown", event => {
    // Alt+Left and the like belong to the browser (history, tabs).
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target;
    const key = event.key;
    const inDrawing = target.closest && target.closest("#drawing");
    if ((key === "Enter" || key === " ") && inDrawing && target.getAttribute("role") === "button" && target.id) {
      event.preventDefault();
      choose(target.id[0] === "v" ? "vertex" : "edge", Number(target.id.slice(1)));
      return;
    }
    const typing = target.matches && target.matches("input, select, textarea");
    const control = target.matches && target.matches("button, input, select, textarea, a[href]");
    if (key === "Enter" && target.matches && target.matches("input[type=checkbox]")) {
      // Enter toggles the checkbox as Space does.
      event.preventDefault();
      target.click();
      return;
    }
    if (control && (key === " " || key === "Enter")) return;
    if (typing) return;
    if (key === "+" || key === "-") {
      event.preventDefault();
      el(key === "+" ? "zoom-in" : "zoom-out").click();
      return;
    }
    if (key === "f" || key === "F") {
      event.preventDefault();
      switchFullView();
      return;
    }
    // Presenters' clickers send PageDown and PageUp, wherever the focus is.
    if (key === "PageDown" || key === "PageUp") {
      event.preventDefault();
      if (key === "PageDown") go(at + 1); else show(at - 1);
      return;
    }
    if (key === "u" || key === "U") {
      event.preventDefault();
      switchPractice();
      return;
    }
    const free = target === document.body || target === document.documentElement || inDrawing ||
                 (target.closest && target.closest("#step-controls"));
    if (!free) return;
    if (key === " ") {
      event.preventDefault();
      playOrHalt();
      return;
    }
    const moves = { Home: () => show(0), End: () => go(resultStep), ArrowLeft: () => show(at - 1), ArrowRight: () => go(at + 1) };
    if (!moves[key]) return;
    event.preventDefault();
    moves[key]();
  });
  reserveStepLine();
  fitColumns();
  el("next").focus({ preventScroll: true });
  if (fromAddress().practice) startRound(fromAddress().step); else show(fromAddress().step);
})();
