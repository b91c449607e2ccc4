// The page's half of the web display (display/web/, pont_js.cpp): the
// canvases and their layout, the keys and the controls as events for the
// program, the waits on time, on events and on the browser's frames, the
// status line and what is announced, the link in the address bar, the
// subtitles, the messages, the files opened and saved. Loaded before page.js,
// which finds its settings in Module.
'use strict';
var Module = (function () {
  const $ = (id) => document.getElementById(id);
  const ecrans = [$('ecran'), $('panneau')];
  // Drawn straight to the screen where the browser can: a picture costs less.
  const contextes = ecrans.map((c) => c.getContext('2d', {alpha: false, desynchronized: true}));
  const telephone = window.matchMedia('(max-width: 700px), (pointer: coarse) and (max-width: 900px)');

  // ------------------------------------------------------------ events

  // The controls' codes (page_web.hpp); the pace slider's step i is
  // VITESSE - i, a click on world pixel (x, y) CLIC - (y * 640 + x).
  const C = {basculer: -1, pasFourmi: -2, pasCycle: -3, arret: -4, nouvelle: -5, memeGraine: -6, demarrer: -7,
             vitesseDefaut: -8, panneau: -9, couleurs: -10, rejeu: -11, image: -12, chiffres: -13, ouvrir: -14,
             question: -15, sortiePas: -16};
  const VITESSE = -100, CLIC = -1000, REPETITION = 0x10000, AUCUN = -2147483648;
  const TOUCHES_PAGE = {F2: C.panneau, F3: C.couleurs, F5: C.basculer, Pause: C.basculer, F6: C.sortiePas,
                        F7: C.vitesseDefaut, F8: C.pasCycle, F12: C.question,
                        F10: -37, ArrowUp: -38, ArrowDown: -39, Delete: -43};
  // While the model panel has the keys (F10), these are its own too.
  const TOUCHES_MODELE = {ArrowLeft: -40, ArrowRight: -41, Delete: -42};
  let clavierModele = false;
  // The pointer on the model panel (pressed, dragged, released), and a
  // stroke of the brush dragged over the world.
  const SOURIS_MODELE = -400000, ETENDUE_SOURIS_MODELE = 200000, GLISSE_MONDE = -1100000,
        RELACHE_MONDE = -1500000;

  // Events wait here until the program takes them; a wait ends early when one comes.
  const evenements = [];
  const reveils = new Set();
  function envoyer(code) {
    evenements.push(code);
    for (const r of [...reveils]) r();
  }

  // The keys are the colony's only while the picture, or nothing, has the
  // focus: a field, a button or the link keep theirs.
  function clavierPourColonie() {
    const a = document.activeElement;
    return !a || a === document.body || a === document.documentElement || a === ecrans[0] || a === ecrans[1];
  }
  document.addEventListener('keydown', function (e) {
    if (!clavierPourColonie() || e.ctrlKey || e.metaKey || e.altKey) return;
    const page = clavierModele && TOUCHES_MODELE[e.key] !== undefined ? TOUCHES_MODELE[e.key] : TOUCHES_PAGE[e.key];
    if (page !== undefined) {
      e.preventDefault();
      if (!e.repeat) envoyer(page);
      return;
    }
    let code = -1;
    if (e.key === 'Enter') code = 13;
    else if (e.key === 'Backspace') code = 8;
    else if (e.key === 'Escape') code = 27;
    else if ([...e.key].length === 1) code = e.key.codePointAt(0);
    if (code < 0 || code > 0xFFFF) return;
    e.preventDefault();
    envoyer(code | (e.repeat ? REPETITION : 0));
  });

  // A click or a tap on the world follows the ant there; while the number is
  // typed, a tap brings the ants field (and a phone's keyboard).
  ecrans[0].addEventListener('pointerdown', function (e) {
    if (fourmiliere.phase === 'saisie' && e.pointerType !== 'mouse') {
      e.preventDefault();
      $('fourmis').focus();
      return;
    }
    ecrans[0].focus({preventScroll: true});
    const r = ecrans[0].getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * 640 / r.width), y = Math.floor((e.clientY - r.top) * 480 / r.height);
    if (x >= 0 && x < 640 && y >= 0 && y < 480) {
      envoyer(CLIC - (y * 640 + x));
      ecrans[0].setPointerCapture(e.pointerId);
    }
  });
  ecrans[0].addEventListener('pointermove', function (e) {
    if (!ecrans[0].hasPointerCapture(e.pointerId)) return;
    const r = ecrans[0].getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * 640 / r.width), y = Math.floor((e.clientY - r.top) * 480 / r.height);
    if (x >= 0 && x < 640 && y >= 0 && y < 480) envoyer(GLISSE_MONDE - (y * 640 + x));
  });
  for (const fin of ['pointerup', 'pointercancel']) {
    ecrans[0].addEventListener(fin, function () { envoyer(RELACHE_MONDE); });
  }
  // The model panel: its sliders, switches and buttons under the pointer.
  function sourisModele(e, geste) {
    const r = ecrans[1].getBoundingClientRect();
    const x = Math.min(383, Math.max(0, Math.floor((e.clientX - r.left) * 384 / r.width)));
    const y = Math.min(479, Math.max(0, Math.floor((e.clientY - r.top) * 480 / r.height)));
    envoyer(SOURIS_MODELE - (geste * ETENDUE_SOURIS_MODELE + y * 384 + x));
  }
  ecrans[1].addEventListener('pointerdown', function (e) {
    ecrans[1].setPointerCapture(e.pointerId);
    sourisModele(e, 0);
  });
  ecrans[1].addEventListener('pointermove', function (e) {
    if (ecrans[1].hasPointerCapture(e.pointerId)) sourisModele(e, 1);
  });
  ecrans[1].addEventListener('pointerup', function (e) { sourisModele(e, 2); });

  // A control clicked with a pointer gives the keys back to the picture; one
  // worked from the keyboard keeps them.
  function rendreFocus(e) {
    if (e.detail > 0 || e.pointerType) ecrans[0].focus({preventScroll: true});
  }
  for (const b of document.querySelectorAll('button[data-commande]')) {
    b.addEventListener('click', function (e) {
      envoyer(Number(b.dataset.commande));
      rendreFocus(e);
    });
  }
  $('formulaire').addEventListener('submit', function (e) {
    e.preventDefault();
    envoyer(C.demarrer);
  });
  $('vitesse').addEventListener('input', function () { envoyer(VITESSE - Number($('vitesse').value)); });
  $('vitesse').addEventListener('pointerup', rendreFocus);
  for (const [id, code] of [['voir-panneau', C.panneau], ['voir-couleurs', C.couleurs]]) {
    $(id).addEventListener('change', function (e) {
      envoyer(code);
      rendreFocus(e);
    });
  }

  // A replay file opened: its bytes, for the program to check and replay.
  let rejeuOuvert = new Uint8Array(0);
  $('fichier-rejeu').addEventListener('change', function (e) {
    const f = e.target.files[0];
    if (!f) return;
    f.arrayBuffer().then(function (octets) {
      rejeuOuvert = new Uint8Array(octets);
      e.target.value = '';
      envoyer(C.ouvrir);
    });
  });

  // ------------------------------------------------------------- waits

  // A yield of no delay: a message to itself, which no timer clamps.
  const canal = new MessageChannel();
  const apresMessage = [];
  canal.port1.onmessage = function () {
    const suite = apresMessage.shift();
    if (suite) suite();
  };

  // Until `ms` milliseconds have passed (never when it is not above 0: no
  // wait is without end but the one that says so) or an event comes; then `suite`.
  function patienter(ms, suite) {
    if (evenements.length || !(ms > 0)) {
      suite();
      return;
    }
    const reveil = function () {
      clearTimeout(minuterie);
      reveils.delete(reveil);
      suite();
    };
    const minuterie = setTimeout(reveil, ms);
    reveils.add(reveil);
  }

  // ---------------------------------------------------------- what it shows

  let image = null;
  function presenter(ecran, memoire, adresse, pas, colonne, x, y, l, h) {
    if (image === null || image.data.buffer !== memoire || image.adresse !== adresse) {
      image = new ImageData(new Uint8ClampedArray(memoire, adresse, pas * 480 * 4), pas, 480);
      image.adresse = adresse;
    }
    contextes[ecran].putImageData(image, -colonne, 0, colonne + x, y, l, h);
  }

  // The canvases at the largest scale that fits what the page leaves them,
  // fractional, each pixel of the colony a block of whole device pixels as
  // near as can be (kept sharp by the CSS); the world's canvas is the same
  // for both screens. On a phone the world takes the width, the panel below.
  let panneauVisible = true;
  function disposer() {
    // While the number is typed, the side holds the screen's texts in English.
    const cote = panneauVisible || fourmiliere.phase === 'saisie';
    const r = window.devicePixelRatio || 1;
    const scene = $('scene');
    const libreL = Math.max(160, telephone.matches ? document.documentElement.clientWidth : scene.clientWidth - 16);
    const haut = scene.getBoundingClientRect().top + window.scrollY;
    const libreH = Math.max(120, document.documentElement.clientHeight - haut - 8);
    $('cote').hidden = !cote;
    const taille = function (c, e) {
      c.style.width = Math.round(c.width * e * r) / r + 'px';
      c.style.height = Math.round(c.height * e * r) / r + 'px';
    };
    if (telephone.matches) {
      taille(ecrans[0], libreL / 640);
      taille(ecrans[1], libreL / 384);
      return;
    }
    const largeur = 640 + (cote ? 384 : 0);
    const e = Math.max(0.25, Math.min(libreL / largeur, libreH / 480));
    taille(ecrans[0], e);
    taille(ecrans[1], e);
  }
  window.addEventListener('resize', disposer);
  telephone.addEventListener('change', disposer);
  // A change of display scale (another monitor, the browser's zoom).
  (function suivreEchelle() {
    window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
      .addEventListener('change', function () { disposer(); suivreEchelle(); }, {once: true});
  })();
  new ResizeObserver(disposer).observe($('haut'));

  // What is announced to screen readers: the status without its cycle, when
  // it changes, at most every ANNONCE milliseconds (the last one always).
  const ANNONCE = 2000;
  let annonceFaite = 0, annonceAttendue = null;
  function annoncer(texte) {
    const t = texte.replace(/^fourmiliere - /, '');
    if (t === annonceAttendue || (annonceAttendue === null && t === $('annonce').textContent)) return;
    const premiere = annonceAttendue === null;
    annonceAttendue = t;
    if (!premiere) return;
    setTimeout(function () {
      $('annonce').textContent = annonceAttendue;
      annonceAttendue = null;
      annonceFaite = performance.now();
    }, Math.max(0, annonceFaite + ANNONCE - performance.now()));
  }

  // The address bar holds the run's link; it is changed at most every
  // LIEN milliseconds (browsers refuse more), the last link always.
  const LIEN = 250;
  let lienFait = 0, lienAttendu = null;
  function mettreAdresse(url) {
    const premier = lienAttendu === null;
    lienAttendu = url;
    if (!premier) return;
    setTimeout(function () {
      if (lienAttendu !== location.href) history.replaceState(null, '', lienAttendu);
      lienAttendu = null;
      lienFait = performance.now();
    }, Math.max(0, lienFait + LIEN - performance.now()));
  }

  function activer(id, oui) { $(id).disabled = !oui; }

  const fourmiliere = {
    // For the tests and the benchmark: where the page is, the status of the
    // last run ended, the runs begun.
    phase: 'chargement',
    fini: false,
    statut: null,
    courses: 0,
    texteEtat: '',
    temps: {pret: null, fin: null},

    evenement: function () { return evenements.length ? evenements.shift() : AUCUN; },
    attendre: function (ms) {
      return new Promise(function (fin) {
        if (!(ms > 0) && !evenements.length) {
          apresMessage.push(fin);
          canal.port2.postMessage(0);
          return;
        }
        patienter(ms, fin);
      });
    },
    attendreEvenement: function () {
      return new Promise(function (fin) {
        if (evenements.length) {
          fin();
          return;
        }
        const reveil = function () {
          reveils.delete(reveil);
          fin();
        };
        reveils.add(reveil);
      });
    },
    // The next frame after `ms` milliseconds (or an event): none comes while
    // the page is hidden.
    image: function (ms) {
      return new Promise(function (fin) {
        patienter(ms, function () { requestAnimationFrame(function () { fin(); }); });
      });
    },
    presenter: presenter,
    etat: function (complet, sansCycle) {
      fourmiliere.texteEtat = complet;
      $('etat').textContent = complet;
      // The tab's title without the cycle: a title that changes several
      // times a second keeps the whole browser busy.
      if (document.title !== sansCycle) document.title = sansCycle;
      annoncer(sansCycle);
    },
    controles: function (d, indice, allure) {
      const course = (d & 1) !== 0, pause = (d & 2) !== 0, pas = (d & 4) !== 0, rejeu = (d & 8) !== 0;
      const fin = (d & 128) !== 0;
      $('basculer').textContent = pas && !rejeu ? 'Run' : pause ? 'Go on' : 'Pause';
      $('basculer').setAttribute('aria-pressed', pause ? 'true' : 'false');
      activer('basculer', course);
      activer('pas-fourmi', course && !rejeu);
      activer('pas-cycle', course && !rejeu);
      activer('arret', course);
      activer('meme-graine', course || fin);
      for (const id of ['telecharger-rejeu', 'telecharger-image', 'telecharger-chiffres']) activer(id, (d & 64) !== 0);
      $('voir-panneau').checked = (d & 16) !== 0;
      clavierModele = (d & 512) !== 0;
      $('voir-couleurs').checked = (d & 32) !== 0;
      if (document.activeElement !== $('vitesse')) $('vitesse').value = String(indice);
      $('allure').textContent = allure;
      if (panneauVisible !== ((d & 16) !== 0)) {
        panneauVisible = (d & 16) !== 0;
        disposer();
      }
    },
    lien: function (requete, raison) {
      const url = location.origin + location.pathname + (requete ? '?' + requete : '');
      $('lien').href = url;
      $('lien').textContent = url;
      $('raison-lien').textContent = raison;
      mettreAdresse(url);
    },
    sousTitres: function (texte) {
      const bloc = $('sous-titres');
      bloc.textContent = '';
      for (const ligne of texte.split('\n')) {
        if (!ligne) continue;
        const [francais, anglais] = ligne.split('\t');
        const p = document.createElement('p');
        const fr = document.createElement('span');
        fr.lang = 'fr';
        fr.textContent = francais.trim();
        p.append(anglais, fr);
        bloc.append(p);
      }
    },
    message: function (texte) { $('messages').textContent = texte; },
    telecharger: function (nom, type, octets) {
      const url = URL.createObjectURL(new Blob([octets], {type: type}));
      const a = document.createElement('a');
      a.href = url;
      a.download = nom;
      document.body.append(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    },
    changerPhase: function (p, statut) {
      const avant = fourmiliere.phase;
      fourmiliere.phase = p;
      document.body.dataset.phase = p;
      if ((avant === 'saisie') !== (p === 'saisie')) disposer();
      if (p === 'saisie') {
        fourmiliere.fini = false;
        fourmiliere.statut = null;
        fourmiliere.courses += 1;
      } else if (p === 'fin') {
        fourmiliere.temps.fin = performance.now();
        fourmiliere.statut = statut;
        fourmiliere.fini = true;
      }
    },
    adresseRefusee: function (erreur) {
      const bloc = $('erreur-adresse');
      bloc.textContent = 'This address cannot start a run: ' + erreur + '. ';
      const a = document.createElement('a');
      a.href = location.pathname;
      a.textContent = 'Start with the defaults';
      bloc.append(a);
      bloc.hidden = false;
      fourmiliere.etat('fourmiliere - this address gives no run', 'this address gives no run');
      for (const b of document.querySelectorAll('#commandes button, #commandes input')) b.disabled = true;
      fourmiliere.phase = 'erreur';
      fourmiliere.statut = 2;
      fourmiliere.fini = true;
    },
    // The bytes of a text the program asks for, kept until it copies them.
    textePrepare: new Uint8Array(0),
    preparerTexte: function (quoi) {
      const t = quoi === 'requete' ? location.search : quoi === 'rejeu' ? null : $(quoi).value.trim();
      fourmiliere.textePrepare = t === null ? rejeuOuvert : new TextEncoder().encode(t);
      return fourmiliere.textePrepare.length;
    },
  };
  window.fourmiliere = fourmiliere;

  $('copier').addEventListener('click', function (e) {
    const fait = function (t) { $('copie').textContent = t; setTimeout(function () { $('copie').textContent = ''; }, 3000); };
    const url = $('lien').href;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url).then(function () { fait('copied'); }, function () { fait('select the link to copy it'); });
    } else {
      fait('select the link to copy it');
    }
    rendreFocus(e);
  });

  disposer();
  return {
    onRuntimeInitialized: function () { fourmiliere.temps.pret = performance.now(); },
    fourmiliere: fourmiliere,
    print: function (t) { console.log(t); },
    // What the program says on its standard error is what went wrong: the
    // latest line is shown.
    printErr: function (t) { console.error(t); fourmiliere.message(t); },
  };
})();
