// The page's half of the web display (affichage_web.cpp): the canvas, the
// keys, the waits, the status line and the link of the run. Loaded before
// page.js, which finds its settings in Module.
'use strict';
var Module = (function () {
  const adresse = new URLSearchParams(location.search);
  const arguments_ = [];
  // A replay file opened on the page is kept for the page's next load, which
  // runs it.
  const CLE_REJEU = 'fourmiliere-replay';
  const rejeu = adresse.has('replay') ? sessionStorage.getItem(CLE_REJEU) : null;
  if (rejeu !== null) {
    // At the pace the address gives, if it does.
    arguments_.push('replay=' + rejeu);
    if (adresse.has('speed')) arguments_.push('speed=' + adresse.get('speed'));
  } else {
    // Every name: the program knows its own and the colony's parameters.
    for (const [nom, valeur] of adresse)
      if (nom !== 'replay') arguments_.push(nom + '=' + valeur);
  }
  document.getElementById('fichier-rejeu').addEventListener('change', function (e) {
    const f = e.target.files[0];
    if (!f) return;
    f.text().then(function (texte) {
      sessionStorage.setItem(CLE_REJEU, texte);
      location.search = '?replay' + (adresse.has('speed') ? '&speed=' + adresse.get('speed') : '');
    });
  });

  const ecran = document.getElementById('ecran');
  const dessin = ecran.getContext('2d', {alpha: false});
  const ligneEtat = document.getElementById('etat');
  const lien = document.getElementById('lien');
  const messages = document.getElementById('messages');
  let image = null;

  // The largest whole scale that fits the page, in the screen's own pixels
  // (a CSS pixel may be more or less than one), so that every pixel of the
  // colony is a square of whole pixels.
  function mettreALEchelle() {
    const place = document.getElementById('place');
    const r = window.devicePixelRatio || 1;
    const e = Math.max(1, Math.floor(Math.min(place.clientWidth * r / ecran.width,
                                              (window.innerHeight - 90) * r / ecran.height)));
    ecran.style.width = ecran.width * e / r + 'px';
    ecran.style.height = ecran.height * e / r + 'px';
  }
  window.addEventListener('resize', mettreALEchelle);

  // Keys wait here until the program takes them (touche); a wait ends early
  // when one comes.
  const touches = [];
  let reveil = null;
  document.addEventListener('keydown', function (e) {
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    let code = -1;
    if (e.key === 'Enter') code = 13;
    else if (e.key === 'Backspace') code = 8;
    else if (e.key === 'Escape') code = 27;
    else if ([...e.key].length === 1) code = e.key.codePointAt(0);
    if (code < 0 || code > 0xFFFF) return;
    e.preventDefault();
    touches.push(code | (e.repeat ? 0x10000 : 0));
    if (reveil) reveil();
  });

  // A yield of no delay: a message to itself, which no timer clamps.
  const canal = new MessageChannel();
  let apresMessage = null;
  canal.port1.onmessage = function () {
    const suite = apresMessage;
    apresMessage = null;
    if (suite) suite();
  };

  const fourmiliere = {
    fini: false,
    statut: null,
    attendre: function (ms) {
      return new Promise(function (fin) {
        if (ms === 0) {
          apresMessage = fin;
          canal.port2.postMessage(0);
          return;
        }
        if (touches.length) {
          fin();
          return;
        }
        let minuterie = null;
        reveil = function () {
          if (minuterie !== null) clearTimeout(minuterie);
          reveil = null;
          fin();
        };
        if (ms > 0) minuterie = setTimeout(reveil, ms);
      });
    },
    touche: function () {
      return touches.length ? touches.shift() : -1;
    },
    presenter: function (pixels, largeur, hauteur) {
      if (ecran.width !== largeur || ecran.height !== hauteur || image === null) {
        ecran.width = largeur;
        ecran.height = hauteur;
        image = dessin.createImageData(largeur, hauteur);
        mettreALEchelle();
      }
      image.data.set(pixels);
      dessin.putImageData(image, 0, 0);
    },
    etat: function (texte) {
      fourmiliere.texteEtat = texte;
      ligneEtat.textContent = texte;
      document.title = texte;
    },
    lien: function (requete, complet) {
      const url = location.origin + location.pathname + '?' + requete;
      lien.href = url;
      lien.textContent = url;
      lien.title = complet ? 'this run, with the keys typed so far'
                           : 'keys other than printable characters were typed: the link does not hold them';
    },
    fin: function (statut, message) {
      fourmiliere.temps.fin = performance.now();
      fourmiliere.fini = true;
      fourmiliere.statut = statut;
      if (message) afficherMessage(message);
      document.body.dataset.statut = String(statut);
    },
  };
  fourmiliere.texteEtat = '';
  // Milliseconds from the start of the page's loading: the program ready to
  // run, the run ended (for the benchmark).
  fourmiliere.temps = {pret: null, fin: null};
  window.fourmiliere = fourmiliere;

  function afficherMessage(texte) {
    messages.textContent += texte + '\n';
  }

  return {
    arguments: arguments_,
    onRuntimeInitialized: function () { fourmiliere.temps.pret = performance.now(); },
    fourmiliere: fourmiliere,
    print: function (t) { console.log(t); afficherMessage(t); },
    printErr: function (t) { console.error(t); afficherMessage(t); },
  };
})();
