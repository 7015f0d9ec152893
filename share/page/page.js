// The players' page: draws each state the game master's VESK sends, and keeps its connection
// alive by itself across a sleeping laptop or a dropped network.
"use strict";
(function () {
  const stunnedMark = "\u2605";
  const parryMark = "\u2694";
  const conditionClass = {
    "Unhurt": "unhurt",
    "Hurt": "hurt",
    "Badly hurt": "badly",
    "Near death": "near",
    "Out": "out",
  };
  // The server speaks at least every 10 s; silence much longer than that is a dead connection.
  const silenceLimit = 25000;
  let source = null;
  let lastHeard = Date.now();
  let retry = null;

  const byId = (id) => document.getElementById(id);

  function marks(line) {
    const shown = [];
    if (line.stunned) shown.push(stunnedMark);
    if (line.mustParry) shown.push(parryMark);
    return shown.join(" ");
  }

  function cell(row, kind, text) {
    const td = document.createElement("td");
    td.className = kind;
    td.textContent = text;  // names are shown as typed, never as markup
    row.appendChild(td);
  }

  function fill(table, lines, cells) {
    const body = document.createElement("tbody");
    for (const line of lines) {
      const row = document.createElement("tr");
      cells(row, line);
      body.appendChild(row);
    }
    table.replaceChild(body, table.tBodies[0]);
  }

  function show(state) {
    const view = state.view;
    byId("round").textContent = view.heading;
    byId("now").textContent = view.running ? view.now : "";
    fill(byId("next"), view.next, (row, line) => {
      cell(row, "phase", line.phase);
      cell(row, "name", line.text);
      cell(row, "marks", line.combatant ? marks(line) : "");
    });
    fill(byId("combatants"), view.combatants, (row, line) => {
      cell(row, "name", line.text);
      cell(row, "marks", marks(line));
      cell(row, "condition " + (conditionClass[line.condition] || "out"), line.condition);
    });
    byId("legend").hidden = !view.combatants.some((line) => line.stunned || line.mustParry);
    const card = state.card && state.card.shown ? state.card : null;
    byId("card").hidden = card === null;
    byId("cardName").textContent = card ? card.name : "";
    fill(byId("cardLines"), card ? card.lines : [], (row, line) => {
      cell(row, "label", line.label);
      cell(row, "value", line.value);
    });
  }

  function online(on) {
    byId("connection").hidden = on;
    document.body.classList.toggle("offline", !on);
  }

  function heard() {
    lastHeard = Date.now();
    online(true);
  }

  function connect() {
    if (source !== null) source.close();
    lastHeard = Date.now();
    source = new EventSource("events");
    source.onmessage = (message) => {
      heard();
      show(JSON.parse(message.data));
    };
    source.addEventListener("alive", heard);
    source.onerror = () => {
      online(false);
      // The browser tries again by itself, except after a refusal: then this page does, slowly.
      if (source.readyState === EventSource.CLOSED && retry === null)
        retry = setTimeout(() => {
          retry = null;
          connect();
        }, 3000);
    };
  }

  setInterval(() => {
    if (Date.now() - lastHeard > silenceLimit) {
      online(false);
      connect();
    }
  }, 5000);
  // A phone that wakes up looks at once instead of waiting for the silence to run out.
  document.addEventListener("visibilitychange", () => {
    if (!document.hidden && Date.now() - lastHeard > 12000) connect();
  });
  connect();
})();
