/*
 * Holds the fixed tables for languages, drawing colours and riddle categories, and turns a
 * language code into its position. That position is the link between the tables: it selects a code
 * in lanArray and the matching label in lanLabelsArray. The category XML is keyed by the code
 * itself, and each name in it is given in all six languages, so a new language needs a code, a
 * label and a name in every category and subcategory. Category ids run from 1 to 3 and subcategory
 * ids from 4 to 19, with no id used twice.
 */
#include "game/Constants.h"

namespace game {

// The order is part of the contract, because languageIndex() returns positions in this list: "en"
// is 0 and "it" is 5. Moving an entry changes the meaning of any index kept elsewhere. If
// LANGUAGE_COUNT grew without a new code here, the code would still compile, the last entry would
// be an empty string, and languageIndex("") would find it.
const std::array<std::string, Constants::LANGUAGE_COUNT> Constants::lanArray = {"en", "es", "fr", "pt", "de", "it"};

// Must stay in the order of lanArray: index 3 is "pt" there and "PORTUGUÊS" here. Nothing checks
// the pairing; the shared array size only rejects too many entries. The accented letters take two
// bytes each in UTF-8, so size() is not the number of letters: "ESPAÑOL" has 7 letters but 8
// bytes.
const std::array<std::string, Constants::LANGUAGE_COUNT> Constants::lanLabelsArray = {
    "ENGLISH", "ESPAÑOL", "FRANÇAIS", "PORTUGUÊS", "DEUTSCHE", "ITALIANO"};

// Colours are 0xRRGGBB without an alpha byte: 0x1651D8 is red 22, green 81, blue 216. No colour
// value occurs twice, so a value leads to one name at most. The size is written out as 18, so an
// added row needs a larger number here and in the declaration, while a removed row would still
// compile and leave a default entry at the end.
const std::array<SwatchColor, 18> Constants::swatches = {{
    {0x000000, "Black"},
    {0x666666, "Grey"},
    {0xCCCCCC, "Silver"},
    {0x000066, "Dark blue"},
    {0x003300, "Dark green"},
    {0x660000, "Dark red"},
    {0x1651D8, "Blue"},
    {0x009900, "Green"},
    {0xEE0000, "Red"},
    {0x66CCFF, "Light Blue"},
    {0x66CC00, "Light Green"},
    {0xFF9900, "Orange"},
    {0x990099, "Purple"},
    {0xFF3399, "Pink"},
    {0xFFCC00, "Yellow"},
    {0x663300, "Brown"},
    {0xFFA68A, "Skin"},
    {0xFFFFFF, "White"},
}};

// Document order carries no meaning: readers sort by numeric id.
const char* const Constants::categoriesXML = R"XML(<data>
  <category id="1">
    <name lang="en">Places</name>
    <name lang="es">Lugares</name>
    <name lang="fr">Lieux</name>
    <name lang="pt">Locais</name>
    <name lang="de">Orte</name>
    <name lang="it">Luoghi</name>
    <subcategories>
      <sub id="5">
        <name lang="en">A city</name>
        <name lang="es">Una ciudad</name>
        <name lang="fr">Une ville</name>
        <name lang="pt">Uma cidade</name>
        <name lang="de">Eine Stadt</name>
        <name lang="it">Una città</name>
      </sub>
      <sub id="6">
        <name lang="en">A country</name>
        <name lang="es">Un país</name>
        <name lang="fr">Un pays</name>
        <name lang="pt">Um país</name>
        <name lang="de">Ein Land</name>
        <name lang="it">Una nazione</name>
      </sub>
      <sub id="9">
        <name lang="en">A famous building</name>
        <name lang="es">Un edificio famoso</name>
        <name lang="fr">Un édifice célèbre</name>
        <name lang="pt">Um edifício famoso</name>
        <name lang="de">Ein berühmtes Gebäude</name>
        <name lang="it">Un edificio famoso</name>
      </sub>
      <sub id="8">
        <name lang="en">A fictional place</name>
        <name lang="es">Un lugar de ficción</name>
        <name lang="fr">Un lieu de fiction</name>
        <name lang="pt">Um local fictício</name>
        <name lang="de">Ein fiktionaler Ort</name>
        <name lang="it">Un luogo immaginario</name>
      </sub>
      <sub id="4">
        <name lang="en">A geographical place</name>
        <name lang="es">Un lugar geográfico</name>
        <name lang="fr">Un lieu géographique</name>
        <name lang="pt">Um local geográfico</name>
        <name lang="de">Ein geographischer Ort</name>
        <name lang="it">Un luogo geografico</name>
      </sub>
      <sub id="7">
        <name lang="en">A region</name>
        <name lang="es">Una región</name>
        <name lang="fr">Une région</name>
        <name lang="pt">Uma região</name>
        <name lang="de">Eine Region</name>
        <name lang="it">Una regione</name>
      </sub>
    </subcategories>
  </category>
  <category id="2">
    <name lang="en">Entertainment</name>
    <name lang="es">Entretenimiento</name>
    <name lang="fr">Divertissement</name>
    <name lang="pt">Entretenimento</name>
    <name lang="de">Unterhaltung</name>
    <name lang="it">Intrattenimento</name>
    <subcategories>
      <sub id="10">
        <name lang="en">A movie</name>
        <name lang="es">Una peli</name>
        <name lang="fr">Un film</name>
        <name lang="pt">Um filme</name>
        <name lang="de">Ein Film</name>
        <name lang="it">Un film</name>
      </sub>
      <sub id="12">
        <name lang="en">A song</name>
        <name lang="es">Una canción</name>
        <name lang="fr">Une chanson</name>
        <name lang="pt">Uma música</name>
        <name lang="de">Ein Lied</name>
        <name lang="it">Una canzone</name>
      </sub>
      <sub id="11">
        <name lang="en">A TV Show</name>
        <name lang="es">Una serie de TV</name>
        <name lang="fr">Une série télé</name>
        <name lang="pt">Um programa televisivo</name>
        <name lang="de">Eine TV-Sendung</name>
        <name lang="it">Uno spettacolo televisivo</name>
      </sub>
    </subcategories>
  </category>
  <category id="3">
    <name lang="en">Society</name>
    <name lang="es">Sociedad</name>
    <name lang="fr">Société</name>
    <name lang="pt">Sociedade</name>
    <name lang="de">Prominente</name>
    <name lang="it">Società</name>
    <subcategories>
      <sub id="13">
        <name lang="en">A famous person or group</name>
        <name lang="es">Una persona o grupo</name>
        <name lang="fr">Personne / groupe célèbre</name>
        <name lang="pt">Pessoa / grupo famoso</name>
        <name lang="de">Bekannte Person / Gruppe</name>
        <name lang="it">Persona/collettivo famosi</name>
      </sub>
      <sub id="14">
        <name lang="en">Actor</name>
        <name lang="es">Actor</name>
        <name lang="fr">Acteur</name>
        <name lang="pt">Actor</name>
        <name lang="de">Schauspieler</name>
        <name lang="it">Attore</name>
      </sub>
      <sub id="16">
        <name lang="en">A famous brand/logo</name>
        <name lang="es">Una marca/logo famosa</name>
        <name lang="fr">Marque / logo célèbre</name>
        <name lang="pt">Marca / logótipo famoso</name>
        <name lang="de">Eine bekannte Marke/Logo</name>
        <name lang="it">Marca/logo famosi</name>
      </sub>
      <sub id="19">
        <name lang="en">Fictional character</name>
        <name lang="es">Personaje de ficción</name>
        <name lang="fr">Personnage de fiction</name>
        <name lang="pt">Personalidade fictícia</name>
        <name lang="de">Fiktionale Figur</name>
        <name lang="it">Personaggio immaginario</name>
      </sub>
      <sub id="18">
        <name lang="en">Historical character</name>
        <name lang="es">Personaje histórico</name>
        <name lang="fr">Personnage historique</name>
        <name lang="pt">Personalidade histórica</name>
        <name lang="de">Historische Figur</name>
        <name lang="it">Personaggio storico</name>
      </sub>
      <sub id="17">
        <name lang="en">Singer / Band</name>
        <name lang="es">Cantante / Grupo musical</name>
        <name lang="fr">Chanteur/Groupe</name>
        <name lang="pt">Cantor/banda</name>
        <name lang="de">Sänger(in) / Band</name>
        <name lang="it">Cantante/band</name>
      </sub>
      <sub id="15">
        <name lang="en">Sportsman</name>
        <name lang="es">Deportista</name>
        <name lang="fr">Sportif</name>
        <name lang="pt">Desportista</name>
        <name lang="de">Sportler(in)</name>
        <name lang="it">Sportivo</name>
      </sub>
    </subcategories>
  </category>
</data>)XML";

// Compares the whole code, byte by byte and with case: "fr" gives 2, while "FR" and "fr-CA" give
// -1. Callers must test for -1 before they use the result as an index.
int Constants::languageIndex(const std::string& code) {
    // The bound is also the size of both language arrays, so an index found here fits
    // lanLabelsArray too. The first match wins.
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        if (lanArray[i] == code) return i;
    // Not 0, which would make an unknown code look like English.
    return -1;
}

}  // namespace game
