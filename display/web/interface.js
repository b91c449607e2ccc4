// The page's half of the web display (display/web/, pont_js.cpp): the
// canvases and their layout, the keys and the controls as events for the
// program, the waits on time, on events and on the browser's frames, the
// status line and what is announced, the link in the address bar, the
// subtitles, the messages, the files opened and saved. Loaded before page.js,
// which finds its settings in Module.
'use strict';
var Module = (function () {
  const $ = (id) => document.getElementById(id);
  const ecrans = [$('ecran'), $('panneau'), $('barre')];
  // Drawn straight to the screen where the browser can: a picture costs less.
  const contextes = ecrans.map((c) => c.getContext('2d', {alpha: false, desynchronized: true}));
  const telephone = window.matchMedia('(max-width: 700px), (pointer: coarse) and (max-width: 900px)');

  // ------------------------------------------------------------ events

  // The controls' codes (page_web.hpp); the pace slider's step i is
  // VITESSE - i, a click on world pixel (x, y) CLIC - (y * 640 + x).
  const C = {basculer: -1, pasFourmi: -2, pasCycle: -3, arret: -4, nouvelle: -5, memeGraine: -6, demarrer: -7,
             vitesseDefaut: -8, panneau: -9, couleurs: -10, rejeu: -11, image: -12, chiffres: -13, ouvrir: -14,
             question: -15, sortiePas: -16, aide: -17, case: -21, cycle: -22, recul1: -23, avance1: -24, recul100: -25,
             avance100: -26, recul1000: -27, avance1000: -28, debut: -29, dernier: -30, allerCycle: -31,
             destinations: -32, chaleur: -33, traces: -34, reprendre: -37};
  const LIMITE_CHIFFRES = 64 << 20;
  const VITESSE = -100, CLIC = -1000, REPETITION = 0x10000, AUCUN = -2147483648;
  const TOUCHES_PAGE = {F1: C.aide, F2: C.panneau, F3: C.couleurs, F5: C.basculer, Pause: C.basculer, F6: C.sortiePas,
                        F7: C.vitesseDefaut, F8: C.case, F9: C.cycle, F12: C.question,
                        Home: C.debut, PageUp: C.recul100, ArrowLeft: C.recul1, ArrowRight: C.avance1,
                        PageDown: C.avance100, End: C.dernier, Delete: -44};
  // The pointer on the world pressed, dragged and released, for the brush's strokes.
  const GLISSE_MONDE = -3000000, RELACHE_MONDE = -3500000, APPUI_MONDE = -4000000;
  // The model's controls (page_web.hpp): row i set to v, the brush, the start held.
  const MODELE_VALEUR = -5000000, ETENDUE_VALEUR = 70000, MODELE_PINCEAU = -7000000, MODELE_TAILLE = -7000010,
        DEPART_LIBRE = -7000020, DEPART_PAUSE = -7000021;
  // With Shift, a thousand cycles.
  const TOUCHES_MAJ = {PageUp: C.recul1000, PageDown: C.avance1000};
  const TEMPS = new Set([C.debut, C.recul100, C.recul1, C.avance1, C.avance100, C.dernier, C.recul1000, C.avance1000]);
  const BARRE = -800000;
  // The overlays, with Ctrl as in the window (where the browser lets the page have the key).
  const TOUCHES_CTRL = {d: C.destinations, h: C.chaleur, t: C.traces, g: 'cycle'};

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
    parPointeur = false;
    // F10 takes the keys to the model's controls and back; Escape there gives
    // them back to the world. Keys typed in them stay theirs.
    const dansModele = $('modele').contains(document.activeElement);
    if (e.key === 'F10' && !e.ctrlKey && !e.metaKey && !e.altKey) {
      e.preventDefault();
      if (dansModele) ecrans[0].focus({preventScroll: true});
      else focaliserModele();
      return;
    }
    if (e.key === 'Escape' && dansModele) {
      e.preventDefault();
      ecrans[0].focus({preventScroll: true});
      return;
    }
    if (!clavierPourColonie()) return;
    if (e.ctrlKey && !e.metaKey && !e.altKey && !e.shiftKey && TOUCHES_CTRL[e.key] !== undefined) {
      e.preventDefault();
      if (TOUCHES_CTRL[e.key] === 'cycle') $('cycle-voulu').focus();
      else if (!e.repeat) envoyer(TOUCHES_CTRL[e.key]);
      return;
    }
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    const page = e.shiftKey && TOUCHES_MAJ[e.key] !== undefined ? TOUCHES_MAJ[e.key] : TOUCHES_PAGE[e.key];
    if (page !== undefined) {
      e.preventDefault();
      // The timeline's keys repeat, as the window's do.
      if (!e.repeat || TEMPS.has(page)) envoyer(page);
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

  // A click or a tap on the world follows the ant there (a drag pans the
  // world when it is larger than its frame); while the number is typed, a
  // tap brings the ants field (and a phone's keyboard).
  ecrans[0].addEventListener('pointerdown', function (e) {
    if (fourmiliere.phase === 'saisie' && e.pointerType !== 'mouse') {
      e.preventDefault();
      $('fourmis').focus();
      return;
    }
    ecrans[0].focus({preventScroll: true});
  });
  function pixelMonde(e) {
    const r = ecrans[0].getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * 640 / r.width), y = Math.floor((e.clientY - r.top) * 480 / r.height);
    return x >= 0 && x < 640 && y >= 0 && y < 480 ? y * 640 + x : -1;
  }
  ecrans[0].addEventListener('pointerdown', function (e) {
    if (fourmiliere.phase === 'saisie') return;
    const p = pixelMonde(e);
    if (p >= 0) envoyer(APPUI_MONDE - p);
  });
  ecrans[0].addEventListener('pointermove', function (e) {
    if (fourmiliere.phase === 'saisie' || (e.buttons & 1) === 0) return;
    const p = pixelMonde(e);
    if (p >= 0) envoyer(GLISSE_MONDE - p);
  });
  for (const fin of ['pointerup', 'pointercancel']) {
    ecrans[0].addEventListener(fin, function () { envoyer(RELACHE_MONDE); });
  }
  ecrans[0].addEventListener('click', function (e) {
    if (fourmiliere.phase === 'saisie') return;
    const r = ecrans[0].getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * 640 / r.width), y = Math.floor((e.clientY - r.top) * 480 / r.height);
    if (x >= 0 && x < 640 && y >= 0 && y < 480) envoyer(CLIC - (y * 640 + x));
  });

  // The timeline's bar: a press goes to the cycle there, a drag follows it
  // (one asked for at a time: a drag keeps only where it is now).
  let barreTenue = false;
  function barre(e) {
    const r = ecrans[2].getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * 640 / r.width);
    if (x < 0 || x >= 640) return;
    const i = evenements.findIndex(function (c) { return c <= BARRE && c > BARRE - 640; });
    if (i >= 0) evenements.splice(i, 1);
    envoyer(BARRE - x);
  }
  ecrans[2].addEventListener('pointerdown', function (e) {
    barreTenue = true;
    ecrans[2].setPointerCapture(e.pointerId);
    barre(e);
  });
  ecrans[2].addEventListener('pointermove', function (e) { if (barreTenue) barre(e); });
  for (const fin of ['pointerup', 'pointercancel']) {
    ecrans[2].addEventListener(fin, function () {
      barreTenue = false;
      ecrans[0].focus({preventScroll: true});
    });
  }

  // A control worked with a pointer (mouse, finger, pen) gives the keys back
  // to the picture; one worked from the keyboard keeps them.
  let parPointeur = false;
  document.addEventListener('pointerdown', function () { parPointeur = true; }, true);
  function rendreFocus() {
    if (parPointeur) ecrans[0].focus({preventScroll: true});
  }
  for (const b of document.querySelectorAll('button[data-commande]')) {
    b.addEventListener('click', function () {
      envoyer(Number(b.dataset.commande));
      rendreFocus();
    });
  }
  // Ctrl+G, as in the window: the cycle to go to, typed in its field.
  $('formulaire-cycle').addEventListener('submit', function (e) {
    e.preventDefault();
    envoyer(C.allerCycle);
    rendreFocus();
  });
  $('formulaire').addEventListener('submit', function (e) {
    e.preventDefault();
    envoyer(C.demarrer);
    rendreFocus();
  });
  $('vitesse').addEventListener('input', function () { envoyer(VITESSE - Number($('vitesse').value)); });
  $('vitesse').addEventListener('change', rendreFocus);
  for (const [id, code] of [['voir-panneau', C.panneau], ['voir-couleurs', C.couleurs],
                            ['voir-destinations', C.destinations], ['voir-chaleur', C.chaleur],
                            ['voir-traces', C.traces], ['voir-aide', C.aide]]) {
    $(id).addEventListener('change', function () {
      envoyer(code);
      rendreFocus();
    });
  }

  // Setup, then go: each run held at its start world until Go.
  $('depart-pause').addEventListener('change', function () {
    envoyer($('depart-pause').checked ? DEPART_PAUSE : DEPART_LIBRE);
    rendreFocus();
  });

  // ------------------------------------------------------- the model

  // The model panel of the program (display/commun/modele.*) as controls of
  // the page: a row for the ants, the seed and each parameter (a slider and
  // a field, or a switch), its mark away from the default and its tag, the
  // brush. Each change goes to the program, which asks it of the run as the
  // window's panel does, and sends back what the rows hold.
  let rangees = [], rangeeDite = 0;
  // A value no row takes: the program refuses it, saying the row's range.
  const HORS_BORNES = ETENDUE_VALEUR - 1;
  function demanderValeur(i, v) {
    envoyer(MODELE_VALEUR - (i * ETENDUE_VALEUR + (Number.isInteger(v) && v >= 0 && v < HORS_BORNES ? v : HORS_BORNES)));
  }
  function texteValeur(r, v) { return r.interrupteur ? (v ? 'on' : 'off') : String(v); }
  // The chosen row's words, as the window's panel writes them under its rows.
  function dire(i) {
    rangeeDite = i;
    const r = rangees[i];
    if (!r) return;
    $('modele-sens').textContent = r.nom + ': ' + texteValeur(r, r.min) + ' ... ' + texteValeur(r, r.max) +
      (r.parametre ? ', default ' + texteValeur(r, r.defaut) : '') + '. ' + r.sens + '; ' + r.quand + '.';
  }
  // An element of the Model group, with its class, and its id and text where given.
  function nouvel(balise, classe, id, texte) {
    const e = document.createElement(balise);
    e.className = classe;
    if (id) e.id = id;
    if (texte !== undefined) e.textContent = texte;
    return e;
  }

  function structureModele(texte) {
    const lignes = texte.split('\n').filter(function (l) { return l; });
    const [noms, tailles] = lignes[0].split('\t');
    for (const [id, valeurs] of [['pinceau', noms], ['taille-pinceau', tailles]]) {
      $(id).textContent = '';
      for (const [k, v] of valeurs.split(',').entries()) {
        const o = document.createElement('option');
        o.value = String(k);
        o.textContent = v;
        $(id).append(o);
      }
    }
    const bloc = $('modele-rangees');
    bloc.textContent = '';
    rangees = lignes.slice(1).map(function (ligne, i) {
      const [nom, min, max, defaut, interrupteur, parametre, sens, places] = ligne.split('\t');
      const r = {nom: nom, min: Number(min), max: Number(max), defaut: Number(defaut), interrupteur: interrupteur === '1',
                 parametre: parametre === '1', sens: sens, quand: '',
                 places: places ? places.split(',').map(Number) : null, glisse: false, montree: ''};
      const div = nouvel('div', 'rangee', 'rangee-' + nom);
      div.title = sens;
      const marque = nouvel('span', 'marque');
      marque.setAttribute('aria-hidden', 'true');
      const etiquette = nouvel('label', 'nom', 'nom-' + nom, nom);
      const differe = nouvel('span', 'cache');
      const sensCache = nouvel('span', 'cache', 'sens-' + nom, sens);
      etiquette.append(differe);
      const tag = nouvel('span', 'etiquette', 'tag-' + nom);
      r.marque = marque;
      r.differe = differe;
      r.tag = tag;
      r.div = div;
      if (r.interrupteur) {
        const c = document.createElement('input');
        c.type = 'checkbox';
        c.setAttribute('role', 'switch');
        c.id = 'modele-' + nom;
        etiquette.htmlFor = c.id;
        c.setAttribute('aria-describedby', sensCache.id + ' ' + tag.id);
        c.addEventListener('change', function () {
          demanderValeur(i, c.checked ? 1 : 0);
          rendreFocus();
        });
        r.interrupteurElement = c;
        const place = document.createElement('span');
        place.className = 'interrupteur';
        place.append(c);
        div.append(marque, etiquette, place, tag, sensCache);
      } else {
        const curseur = document.createElement('input');
        curseur.type = 'range';
        curseur.id = 'curseur-' + nom;
        curseur.min = r.places ? '0' : String(r.min);
        curseur.max = r.places ? String(r.places.length - 1) : String(r.max);
        curseur.step = '1';
        curseur.setAttribute('aria-labelledby', etiquette.id);
        curseur.setAttribute('aria-describedby', sensCache.id + ' ' + tag.id);
        const champ = document.createElement('input');
        champ.type = 'text';
        champ.inputMode = 'numeric';
        champ.autocomplete = 'off';
        champ.id = 'modele-' + nom;
        champ.className = 'valeur';
        etiquette.htmlFor = champ.id;
        champ.setAttribute('aria-describedby', sensCache.id + ' ' + tag.id);
        const valeurDe = function () { return r.places ? r.places[Number(curseur.value)] : Number(curseur.value); };
        // Dragged, the slider shows its value; let go (or stepped with the
        // keys), it asks it.
        curseur.addEventListener('pointerdown', function () { r.glisse = true; });
        curseur.addEventListener('input', function () {
          champ.value = String(valeurDe());
          curseur.setAttribute('aria-valuetext', nom + ', ' + valeurDe());
        });
        curseur.addEventListener('change', function () {
          r.glisse = false;
          demanderValeur(i, valeurDe());
          rendreFocus();
        });
        champ.addEventListener('change', function () {
          const t = champ.value.trim();
          if (t === '') return;
          demanderValeur(i, /^[0-9]{1,6}$/.test(t) ? Number(t) : NaN);
          rendreFocus();
        });
        // Enter asks the value typed; Escape drops it (the keys then go back to the world).
        champ.addEventListener('keydown', function (e) {
          if (e.key === 'Enter') champ.dispatchEvent(new Event('change'));
          if (e.key === 'Escape') champ.value = r.montree;
        });
        r.curseur = curseur;
        r.champ = champ;
        div.append(marque, etiquette, curseur, champ, tag, sensCache);
      }
      for (const quoi of ['focusin', 'pointerenter']) div.addEventListener(quoi, function () { dire(i); });
      bloc.append(div);
      return r;
    });
    dire(0);
  }
  $('pinceau').addEventListener('change', function () {
    envoyer(MODELE_PINCEAU - Number($('pinceau').value));
    rendreFocus();
  });
  $('taille-pinceau').addEventListener('change', function () {
    envoyer(MODELE_TAILLE - Number($('taille-pinceau').value));
    rendreFocus();
  });
  // What the rows hold now; a field being typed in, or a slider held, keeps its own.
  function etatModele(texte) {
    const lignes = texte.split('\n');
    const [pinceau, taille] = lignes[0].split('\t');
    if (document.activeElement !== $('pinceau')) $('pinceau').value = pinceau;
    if (document.activeElement !== $('taille-pinceau')) $('taille-pinceau').value = taille;
    for (const [i, r] of rangees.entries()) {
      const ligne = lignes[i + 1];
      if (ligne === undefined) break;
      const [valeur, place, marquee, tag, quand] = ligne.split('\t');
      if (r.interrupteur) {
        r.interrupteurElement.checked = valeur === '1';
      } else {
        r.montree = valeur;
        if (document.activeElement !== r.champ) r.champ.value = valeur;
        if (!r.glisse) {
          r.curseur.value = place;
          r.curseur.setAttribute('aria-valuetext', r.nom + ', ' + (valeur === '' ? 'not set' : valeur));
        }
      }
      r.marque.textContent = marquee === '1' ? '*' : '';
      r.differe.textContent = marquee === '1' ? ' (not its default)' : '';
      r.div.classList.toggle('differe', marquee === '1');
      r.tag.textContent = tag;
      r.quand = quand;
    }
    dire(rangeeDite);
  }
  // F10: the keys to the model's first row.
  function focaliserModele() {
    const premier = $('modele').querySelector('input, select, button');
    if (premier) premier.focus();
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

  // Each canvas's pixels as the program's memory holds them (its rows `pas` apart).
  const images = [null, null, null];
  function presenter(ecran, memoire, adresse, pas, colonne, x, y, l, h) {
    let image = images[ecran];
    const hauteur = ecrans[ecran].height;
    if (image === null || image.data.buffer !== memoire || image.adresse !== adresse) {
      image = images[ecran] = new ImageData(new Uint8ClampedArray(memoire, adresse, pas * hauteur * 4), pas, hauteur);
      image.adresse = adresse;
    }
    contextes[ecran].putImageData(image, -colonne, 0, colonne + x, y, l, h);
  }

  // The canvases at whole numbers of device pixels per pixel of the colony,
  // never fewer than one: the world at the largest such scale the room allows
  // (with the controls beside it, or above them), the panel at the one
  // nearest its own size in CSS pixels. Where the width cannot hold the world
  // even at one device pixel a pixel, its frame pans; the zoom adds whole
  // steps, the frame panning then too. The page never scrolls sideways.
  const LARGEUR_COMMANDES = 340, LARGEUR_COTE = 384;
  let panneauVisible = true, zoom = 0, echelleMonde = 1;
  function disposer() {
    // While the number is typed, the side holds the screen's texts in English.
    const cote = panneauVisible || fourmiliere.phase === 'saisie';
    const r = window.devicePixelRatio || 1;
    const scene = $('scene'), style = getComputedStyle(scene);
    const W = document.documentElement.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const ecart = parseFloat(style.columnGap) || 12;
    const haut = $('cadre-monde').getBoundingClientRect().top + window.scrollY;
    const H = document.documentElement.clientHeight - haut - 4;
    $('cote').hidden = !cote;
    // Each layout tried: the width it leaves the world.
    const essais = [['cote', W - Math.max(cote ? LARGEUR_COTE : 0, LARGEUR_COMMANDES) - ecart],
                    ['commandes', W - LARGEUR_COMMANDES - ecart], ['pile', W]];
    let choix = null;
    for (const [d, l] of essais) {
      const kl = Math.floor(l * r / 640 + 1e-6), kh = Math.floor(H * r / 480 + 1e-6);
      if (kl < 1 && d !== 'pile') continue;
      const k = Math.max(1, Math.min(kl, kh));
      // The controls beside the world whenever the world fits beside them.
      if (!choix || (k > choix.k && d !== 'pile')) choix = {d: d, k: k, l: l};
    }
    scene.dataset.disposition = choix.d;
    echelleMonde = Math.max(1, choix.k + zoom);
    zoom = echelleMonde - choix.k;
    // Each canvas laid out at k CSS pixels a pixel and scaled down by the
    // display's ratio: a transform is exact where layout, which counts in
    // 64ths of a CSS pixel, would round 640 / 3 and lose a column. Its frame
    // holds the place, whole CSS pixels wide and high.
    const poser = function (cadre, c, k, place) {
      c.style.width = c.width * k + 'px';
      c.style.height = c.height * k + 'px';
      c.style.transform = r === 1 ? '' : 'scale(' + 1 / r + ')';
      cadre.style.width = Math.min(place, Math.ceil(c.width * k / r - 1e-6)) + 'px';
      cadre.style.height = Math.ceil(c.height * k / r - 1e-6) + 'px';
    };
    const place = Math.max(1, Math.floor(choix.l));
    poser($('cadre-monde'), ecrans[0], echelleMonde, place);
    poser($('cadre-barre'), ecrans[2], echelleMonde, place);
    // The frame pans the world only when the world is wider than it.
    $('cadre-monde').style.overflowX = 640 * echelleMonde / r > place + 0.5 ? 'auto' : 'hidden';
    $('vue-monde').style.maxWidth = place + 'px';
    // The panel near 384 CSS pixels, no wider than the page.
    const kp = Math.max(1, Math.min(Math.floor(r + 1e-6), Math.floor(W * r / 384 + 1e-6)));
    poser($('cadre-panneau'), ecrans[1], kp, Infinity);
    // Each frame from a whole CSS pixel, hence a whole device pixel: a canvas
    // from a fraction would be drawn resampled.
    for (const e of [$('cadre-monde'), $('cadre-barre'), $('cadre-panneau')]) {
      e.style.marginLeft = e.style.marginTop = '0px';
      const b = e.getBoundingClientRect();
      const x = b.left + window.scrollX, y = b.top + window.scrollY;
      e.style.marginLeft = (Math.ceil(x - 1e-3) - x) + 'px';
      e.style.marginTop = (Math.ceil(y - 1e-3) - y) + 'px';
    }
    $('echelle').textContent = echelleMonde + (echelleMonde > 1 ? ' device pixels' : ' device pixel') + ' a pixel';
    $('zoom-moins').disabled = echelleMonde <= 1;
    $('zoom-plus').disabled = echelleMonde >= 16;
    fourmiliere.echelle = echelleMonde;
  }
  $('zoom-moins').addEventListener('click', function () { zoom -= 1; disposer(); rendreFocus(); });
  $('zoom-plus').addEventListener('click', function () { zoom += 1; disposer(); rendreFocus(); });
  window.addEventListener('resize', disposer);
  telephone.addEventListener('change', disposer);
  // A change of display scale (another monitor, the browser's zoom).
  (function suivreEchelle() {
    window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
      .addEventListener('change', function () { disposer(); suivreEchelle(); }, {once: true});
  })();
  new ResizeObserver(function () { disposer(); }).observe($('haut'));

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
      activer('aller', course && (pause || (pas && !rejeu)));
      activer('pas-fourmi', course && !rejeu);
      activer('pas-cycle', course && !rejeu);
      activer('arret', course);
      activer('meme-graine', course || fin);
      for (const id of ['telecharger-rejeu', 'telecharger-image', 'telecharger-chiffres']) activer(id, (d & 64) !== 0);
      $('voir-panneau').checked = (d & 16) !== 0;
      $('voir-couleurs').checked = (d & 32) !== 0;
      $('voir-destinations').checked = (d & 512) !== 0;
      $('voir-chaleur').checked = (d & 1024) !== 0;
      $('voir-traces').checked = (d & 2048) !== 0;
      $('voir-aide').checked = (d & 4096) !== 0;
      $('depart-pause').checked = (d & 16384) !== 0;
      if (document.activeElement !== $('vitesse')) $('vitesse').value = String(indice);
      $('allure').textContent = allure;
      // The slider's value in words, as a screen reader says it.
      $('vitesse').setAttribute('aria-valuetext', 'pace, ' + allure.replace(/cycles\/s/g, 'cycles a second'));
      if (panneauVisible !== ((d & 16) !== 0)) {
        panneauVisible = (d & 16) !== 0;
        disposer();
      }
    },
    // The run's link; when it is too long for an address (the query is the
    // mark of it), no link at all, and the replay file offered in its place.
    lien: function (requete, raison) {
      const url = location.origin + location.pathname + (requete ? '?' + requete : '');
      const sans = requete === 'too-long';
      if (sans) {
        $('lien').removeAttribute('href');
        $('lien').textContent = 'no link: too long for an address';
      } else {
        $('lien').href = url;
        $('lien').textContent = url;
      }
      $('copier').disabled = sans;
      $('raison-lien').textContent = raison;
      if (sans) {
        const b = document.createElement('button');
        b.type = 'button';
        b.id = 'raison-rejeu';
        b.textContent = 'Save replay';
        b.addEventListener('click', function () {
          envoyer(C.rejeu);
          rendreFocus();
        });
        $('raison-lien').append(' ', b);
      }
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
    // The part about the colony, from the program's legend: paragraphs, then
    // tables of the world's colours, the states', the overlays and the parameters.
    aPropos: function (texte) {
      const bloc = $('a-propos-texte');
      bloc.textContent = '';
      const tables = {};
      const titres = {monde: ['The colours of the world', ['colour', 'what it is for an ant']],
                      etat: ['The colours of the ants by state (Colours by state, F3; the panel\'s words)', ['state', 'what the ant is doing']],
                      calque: ['The overlays', ['overlay', 'what it shows']],
                      parametre: ['The parameters of the rules (in the address by name: ?rest=10)', ['parameter', 'default', 'range', 'what it sets']]};
      const ajouter = function (balise, texte, parent) {
        const e = document.createElement(balise);
        if (texte !== undefined) e.textContent = texte;
        parent.append(e);
        return e;
      };
      for (const ligne of texte.split('\n')) {
        if (!ligne) continue;
        const [genre, ...champs] = ligne.split('\t');
        if (genre === 'p') {
          ajouter('p', champs[0], bloc);
          continue;
        }
        if (!titres[genre]) continue;
        if (!tables[genre]) {
          ajouter('h3', titres[genre][0], bloc);
          const t = ajouter('table', undefined, bloc);
          const tr = ajouter('tr', undefined, ajouter('thead', undefined, t));
          for (const c of titres[genre][1]) ajouter('th', c, tr).scope = 'col';
          tables[genre] = ajouter('tbody', undefined, t);
        }
        const tr = ajouter('tr', undefined, tables[genre]);
        if (genre === 'monde' || genre === 'etat') {
          const td = ajouter('td', undefined, tr);
          const p = ajouter('span', undefined, td);
          p.className = 'pastille';
          p.style.background = champs[0];
          td.append(champs[1]);
          ajouter('td', champs[2], tr);
        } else if (genre === 'calque') {
          const td = ajouter('td', champs[1] + ' ', tr);
          ajouter('kbd', champs[0], td);
          ajouter('td', champs[2], tr);
        } else {
          ajouter('code', champs[0], ajouter('td', undefined, tr));
          for (const c of champs.slice(1)) ajouter('td', c, tr);
        }
      }
    },
    modele: function (texte) { $('modele-texte').textContent = texte; },
    structureModele: structureModele,
    etatModele: etatModele,
    chiffres: function (texte) { $('chiffres').textContent = texte; },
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
    // The figures file's rows, sent as the run goes, a part at a time
    // (Blobs, which the browser may keep out of memory).
    // Past LIMITE_CHIFFRES bytes of rows (an unpaced run of hours), no more
    // are kept, and the download says from which cycle they are missing.
    parts: [],
    octetsChiffres: 0,
    chiffresManquants: null,
    chiffresEffacer: function () {
      fourmiliere.parts = [];
      fourmiliere.octetsChiffres = 0;
      fourmiliere.chiffresManquants = null;
    },
    chiffresCouper: function (cycle) {
      const parts = fourmiliere.parts;
      while (parts.length && parts[parts.length - 1].debut >= cycle) fourmiliere.octetsChiffres -= parts.pop().blob.size;
      if (fourmiliere.chiffresManquants !== null && fourmiliere.chiffresManquants >= cycle) fourmiliere.chiffresManquants = null;
      const d = parts[parts.length - 1];
      if (d && d.fin >= cycle) d.coupe = Math.min(d.coupe === undefined ? Infinity : d.coupe, cycle);
    },
    chiffresAjouter: function (lignes, debut, fin) {
      if (fourmiliere.chiffresManquants !== null) return;
      if (fourmiliere.octetsChiffres + lignes.length > LIMITE_CHIFFRES) {
        fourmiliere.chiffresManquants = debut;
        return;
      }
      fourmiliere.octetsChiffres += lignes.length;
      fourmiliere.parts.push({debut: debut, fin: fin, blob: new Blob([lignes], {type: 'text/csv'})});
    },
    // The rows up to cycle `finCycle` (a run put back at an earlier cycle
    // keeps none after it), then `derniere` unless one of them is of that cycle.
    telechargerChiffres: function (nom, entete, derniere, finCycle) {
      const morceaux = fourmiliere.parts.filter(function (p) { return p.debut <= finCycle; }).map(function (p) {
        const limite = Math.min(finCycle + 1, p.coupe === undefined ? Infinity : p.coupe);
        if (p.fin < limite) return Promise.resolve({blob: p.blob, dernier: p.fin});
        return p.blob.text().then(function (t) {
          let dernier = -1;
          const gardees = t.split('\n').filter(function (l) {
            const c = Number(l.slice(0, l.indexOf(',')));
            if (!l || !(c < limite)) return false;
            dernier = c;
            return true;
          });
          return {blob: gardees.map(function (l) { return l + '\n'; }).join(''), dernier: dernier};
        });
      });
      Promise.all(morceaux).then(function (m) {
        const dernier = m.length ? m[m.length - 1].dernier : -1;
        const corps = m.map(function (x) { return x.blob; });
        fourmiliere.telecharger(nom, 'text/csv', new Blob([entete].concat(corps, dernier === finCycle ? [] : [derniere])));
        const manquants = fourmiliere.chiffresManquants;
        if (manquants !== null && manquants <= finCycle)
          fourmiliere.message('the figures file holds the rows until cycle ' + manquants + ', then the last: a run this long ' +
                              'keeps no more on the page; its replay file, replayed with --stats, gives every row');
      });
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
      for (const b of document.querySelectorAll('#commandes button, #commandes input, #commandes select')) b.disabled = true;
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
