/*
 * Holds the button words in a constant table and finds them by button name and language index.
 * Each lookup scans the table from the top through find, which both the text and the existence
 * queries share. The results are views of string literals, so they stay valid for the whole run
 * and nothing is copied or freed.
 */
#include "game/art/Captions.h"

#include <array>

namespace game::art {

namespace {

// The position of a text is its language index, so a new row must follow the order given here. A
// row with too many texts does not compile, but one with too few does, and its remaining languages
// become empty captions.
struct Caption {
    std::string_view name;
    std::array<std::string_view, Captions::LANGUAGE_COUNT> texts;  // en, es, fr, pt, de, it
};

// Pill captions: short, upper case. The step-2 finish button and the publish
// confirmation say OK, as the create tutorial tells the player to tap OK there.
constexpr std::array captions = {
    // Main menu (same words as the menu titles in the catalogue)
    Caption{"bPlay", {"PLAY", "JUGAR", "JOUER", "JOGAR", "SPIELEN", "GIOCA"}},
    Caption{"bCreate", {"CREATE", "CREAR", "CRÉER", "CRIAR", "ERSTELLEN", "CREA"}},
    Caption{"bMyTolvos", {"MY TOLVO", "MIS TOLVOS", "MES TOLVOS", "MEUS TOLVOS", "MEINE TOLVOS", "I MIEI TOLVO"}},
    // Answer and result panels
    Caption{"bOk", {"OK", "OK", "OK", "OK", "OK", "OK"}},
    Caption{"bHint", {"HINT", "PISTA", "INDICE", "DICA", "TIPP", "INDIZIO"}},
    Caption{"bPass", {"PASS", "PASAR", "PASSER", "PASSAR", "PASSEN", "PASSA"}},
    Caption{"bReport", {"REPORT", "DENUNCIAR", "SIGNALER", "DENUNCIAR", "MELDEN", "SEGNALA"}},
    Caption{"bShare", {"SHARE", "COMPARTIR", "PARTAGER", "COMPARTILHAR", "TEILEN", "CONDIVIDI"}},
    Caption{"bNext", {"NEXT", "SIGUIENTE", "SUIVANT", "PRÓXIMO", "WEITER", "AVANTI"}},
    Caption{"bRetry", {"RETRY", "REINTENTAR", "RÉESSAYER", "TENTAR DE NOVO", "NOCHMAL", "RIPROVA"}},
    // Create steps
    Caption{"bDraw", {"DRAW", "DIBUJAR", "DESSINER", "DESENHAR", "ZEICHNEN", "DISEGNA"}},
    Caption{"bAdd", {"ADD", "AÑADIR", "AJOUTER", "ADICIONAR", "HINZUFÜGEN", "AGGIUNGI"}},
    Caption{"bUndo", {"UNDO", "DESHACER", "ANNULER", "DESFAZER", "RÜCKGÄNGIG", "ANNULLA"}},
    Caption{"bDone", {"OK", "OK", "OK", "OK", "OK", "OK"}},
    Caption{"bCard", {"ANOTHER CARD", "OTRA TARJETA", "AUTRE CARTE", "OUTRO CARTÃO", "NEUE KARTE", "ALTRA CARTA"}},
    Caption{"bFinish", {"FINISH", "TERMINAR", "TERMINER", "TERMINAR", "FERTIG", "TERMINA"}},
    Caption{"bAccept", {"OK", "OK", "OK", "OK", "OK", "OK"}},
    Caption{"bCancel", {"CANCEL", "CANCELAR", "ANNULER", "CANCELAR", "ABBRECHEN", "ANNULLA"}},
    Caption{"bNew", {"NEW TOLVO", "NUEVO TOLVO", "NOUVEAU TOLVO", "NOVO TOLVO", "NEUES TOLVO", "NUOVO TOLVO"}},
    Caption{"bChange", {"CHANGE", "CAMBIAR", "CHANGER", "MUDAR", "ÄNDERN", "CAMBIA"}},
    // Own riddles, settings and the small screens
    Caption{"bView", {"VIEW", "VER", "VOIR", "VER", "ANSEHEN", "VEDI"}},
    Caption{"bBack", {"BACK", "VOLVER", "RETOUR", "VOLTAR", "ZURÜCK", "INDIETRO"}},
    Caption{"bReset", {"RESET", "REINICIAR", "RÉINITIALISER", "ZERAR", "ZURÜCKSETZEN", "AZZERA"}},
    Caption{"bClose", {"CLOSE", "CERRAR", "FERMER", "FECHAR", "SCHLIESSEN", "CHIUDI"}},
};

// Names must match exactly, including case. The first match wins, so a second row with the same
// name would never be reached. The pointer refers to the constant table, and null means the name
// has no row.
const Caption* find(std::string_view name) {
    for (const auto& c : captions)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

// The name is checked before the index, so an unknown button gives an empty view in whatever
// language. A bad index falls back to 0: for "bPass", index 2 gives "PASSER" and -1 gives "PASS".
std::string_view Captions::text(std::string_view buttonName, int lan) {
    const Caption* c = find(buttonName);
    if (!c) return {};
    if (lan < 0 || lan >= LANGUAGE_COUNT) lan = 0;
    return c->texts[static_cast<std::size_t>(lan)];
}

// Tells a button without a row from one whose caption is merely empty, which the text alone cannot
// do.
bool Captions::has(std::string_view buttonName) { return find(buttonName) != nullptr; }

// Builds a new list on each call; the caller may reorder it freely, as only the views are copied
// and the table stays as it is.
std::vector<std::string_view> Captions::names() {
    std::vector<std::string_view> out;
    out.reserve(captions.size());
    for (const auto& c : captions) out.push_back(c.name);
    return out;
}

}  // namespace game::art
