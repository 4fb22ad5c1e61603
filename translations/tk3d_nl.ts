<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="de">
<context>
    <name>tk3d::CoreMessages</name>
    <message>
        <source>Stream-Lesefehler</source>
        <translation>Leesfout in de gegevensstroom</translation>
    </message>
    <message>
        <source>Ungültige Typumwandlung</source>
        <translation>Ongeldige typeconversie</translation>
    </message>
    <message>
        <source>Ungültige Gleitkommaoperation</source>
        <translation>Ongeldige drijvende-kommabewerking</translation>
    </message>
    <message>
        <source>Unbekannter Objekttyp! [%1]</source>
        <translation>Onbekend objecttype! [%1]</translation>
    </message>
    <message>
        <source>Unbekannter Objekttyp!</source>
        <translation>Onbekend objecttype!</translation>
    </message>
    <message>
        <source>Datei %1 ist ungültig oder paßt nicht zu dieser Programmversion!</source>
        <translation>Bestand %1 is ongeldig of past niet bij deze programmaversie!</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geöffnet werden</source>
        <translation>Bestand %1 kan niet worden geopend</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht erzeugt werden</source>
        <translation>Bestand %1 kan niet worden aangemaakt</translation>
    </message>
    <message>
        <source>Kann Dateien der Vorversion, die eingebettete oder verknüpfte Objekte enthalten, nicht lesen!</source>
        <translation>Kan bestanden van de vorige versie met ingesloten of gekoppelde objecten niet lezen!</translation>
    </message>
    <message>
        <source>INCIRCUM - F - Points are coincident !!</source>
        <translation>INCIRCUM - F - Punten vallen samen !!</translation>
    </message>
    <message>
        <source>AlignBMP mit 0 aufgerufen!</source>
        <translation>AlignBMP met 0 aangeroepen!</translation>
    </message>
    <message>
        <source>Es ist ein Problem (vermutlich Resourcen-Mangel) beim Erzeugen einer 3D-Schriftart aufgetreten!</source>
        <translation>Bij het aanmaken van een 3D-lettertype is een probleem opgetreden (waarschijnlijk een tekort aan systeembronnen)!</translation>
    </message>
    <message>
        <source>OpenGL-Fehler! [$%1]</source>
        <translation>OpenGL-fout! [$%1]</translation>
    </message>
    <message>
        <source>OpenGL 3.3 wird benötigt, vorhanden: %1</source>
        <translation>OpenGL 3.3 is nodig, aanwezig: %1</translation>
    </message>
    <message>
        <source>OpenGL: kein aktueller Kontext</source>
        <translation>OpenGL: geen actuele context</translation>
    </message>
    <message>
        <source>TPointArrayClass: Index nicht innerhalb des gültigen Bereichs!</source>
        <translation>TPointArrayClass: Index buiten het geldige bereik!</translation>
    </message>
    <message>
        <source>TExPointArrayClass: Index nicht innerhalb des gültigen Bereichs!</source>
        <translation>TExPointArrayClass: Index buiten het geldige bereik!</translation>
    </message>
    <message>
        <source>OpenGL: kein Framebuffer für das Bild</source>
        <translation>OpenGL: geen framebuffer voor de afbeelding</translation>
    </message>
    <message>
        <source>OpenGL: Shader nicht bindbar</source>
        <translation>OpenGL: een shader kan niet worden gekoppeld</translation>
    </message>
    <message>
        <source>OpenGL: Shader nicht übersetzbar: %1</source>
        <translation>OpenGL: een shader kan niet worden vertaald: %1</translation>
    </message>
    <message>
        <source>Bild zu groß</source>
        <translation>Afbeelding te groot</translation>
    </message>
    <message>
        <source>Listenindex überschreitet das Maximum (%1)</source>
        <translation>Lijstindex overschrijdt het maximum (%1)</translation>
    </message>
    <message>
        <source>EGL: %1 fehlgeschlagen (%2)</source>
        <translation>EGL: %1 mislukt (%2)</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Onvoldoende geheugen</translation>
    </message>
    <message>
        <source>Seitenränder zu groß!</source>
        <translation>Paginamarges te groot!</translation>
    </message>
    <message>
        <source>Überlappung zu groß!</source>
        <translation>Overlapping te groot!</translation>
    </message>
    <message>
        <source>Der Drucker kann nicht beginnen.</source>
        <translation>De printer kan niet beginnen.</translation>
    </message>
    <message>
        <source>Der Drucker kann keine neue Seite beginnen.</source>
        <translation>De printer kan geen nieuwe pagina beginnen.</translation>
    </message>
</context>
<context>
    <name>tk3d::Help</name>
    <message>
        <source>Wrong help command!</source>
        <translation>Verkeerde helpopdracht!</translation>
    </message>
    <message>
        <source>Die Hilfedatei %1 konnte nicht gefunden werden!</source>
        <translation>Het helpbestand %1 is niet gevonden!</translation>
    </message>
</context>
<context>
    <name>tk3d::Language</name>
    <message>
        <source>deu</source>
        <translation>nld</translation>
    </message>
    <message>
        <source>@version</source>
        <translation>@TK3D_VERSION_QUAD@</translation>
    </message>
    <message>
        <source>SetResourceHInstance failed!</source>
        <translation>SetResourceHInstance mislukt!</translation>
    </message>
    <message>
        <source>Could not load resource module %1!</source>
        <translation>Kan de taalmodule %1 niet laden!</translation>
    </message>
    <message>
        <source>3D-Viewer für %1</source>
        <translation>3D-viewer voor %1</translation>
    </message>
    <message>
        <source>Systemfehler.  Code: %1.
%2</source>
        <translation>Systeemfout.  Code: %1.
%2</translation>
    </message>
</context>
<context>
    <name>tk3d::LoadProgress</name>
    <message>
        <source>Datei %1 wird geladen ...</source>
        <translation>Bestand %1 wordt geladen ...</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annuleren</translation>
    </message>
    <message>
        <source>Die 3D-Ansicht wird aufgebaut ...</source>
        <translation>De 3D-weergave wordt opgebouwd ...</translation>
    </message>
</context>
<context>
    <name>tk3d::TExtEdit</name>
    <message>
        <source>Nur ganze Zahlen von %1 bis %2</source>
        <translation>Alleen hele getallen van %1 tot %2</translation>
    </message>
    <message>
        <source>Nur Zahlen von %1 bis %2</source>
        <translation>Alleen getallen van %1 tot %2</translation>
    </message>
</context>
<context>
    <name>tk3d::TGLView</name>
    <message>
        <source>Die Anlage ist zu groß für den Speicher der Ansicht: es werden nur die zuerst gezeichneten Objekte angezeigt.</source>
        <translation>De baan is te groot voor het geheugen van de weergave: alleen de eerst getekende objecten worden getoond.</translation>
    </message>
</context>
<context>
    <name>tk3d::THelpWindow</name>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>Vor</source>
        <translation>Vooruit</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Inhoud</translation>
    </message>
</context>
<context>
    <name>tk3d::TInfoForm</name>
    <message>
        <source>Info über 3D-Viewer für Trakona®</source>
        <translation>Info over 3D-viewer voor Trakona®</translation>
    </message>
    <message>
        <source>3D-Viewer für </source>
        <translation>3D-viewer voor </translation>
    </message>
    <message>
        <source>- Freeware -</source>
        <translation>- Freeware -</translation>
    </message>
    <message>
        <source>https://example.org/tk3d</source>
        <translation>https://example.org/tk3d</translation>
    </message>
    <message>
        <source>tk3d@example.org</source>
        <translation>tk3d@example.org</translation>
    </message>
    <message>
        <source>O&amp;K</source>
        <translation>O&amp;K</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>tk3d zeigt Gleispläne des Planers Trakona als 3D-Modell. Das Programm ist freie Software; Fragen, Fehlerberichte und Anregungen sind willkommen.</source>
        <translation>tk3d toont baanplannen van de planner Trakona als 3D-model. Het programma is vrije software; vragen, foutmeldingen en suggesties zijn welkom.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versie %1</translation>
    </message>
</context>
<context>
    <name>tk3d::TLayerForm</name>
    <message>
        <source>Layer wählen</source>
        <translation>Lagen kiezen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annuleren</translation>
    </message>
    <message>
        <source>A&amp;lle</source>
        <translation>A&amp;lle</translation>
    </message>
    <message>
        <source>&amp;Keine</source>
        <translation>&amp;Geen</translation>
    </message>
</context>
<context>
    <name>tk3d::TTKL3DForm</name>
    <message>
        <source>Datei öffnen</source>
        <translation>Bestand openen</translation>
    </message>
    <message>
        <source>Programm beenden</source>
        <translation>Programma afsluiten</translation>
    </message>
    <message>
        <source>Landschaft anzeigen/verbergen</source>
        <translation>Landschap tonen/verbergen</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Artikelnummern anzeigen/verbergen</source>
        <translation>Artikelnummers tonen/verbergen</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Bezeichnungen anzeigen/verbergen</source>
        <translation>Beschrijvingen tonen/verbergen</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Höhe anzeigen/verbergen</source>
        <translation>Hoogte tonen/verbergen</translation>
    </message>
    <message>
        <source>Schattierung ein/aus</source>
        <translation>Schaduw aan/uit</translation>
    </message>
    <message>
        <source>Schwellen anzeigen/verbergen</source>
        <translation>Dwarsliggers tonen/verbergen</translation>
    </message>
    <message>
        <source>Koordinatenkreuz anzeigen/verbergen</source>
        <translation>Assenkruis tonen/verbergen</translation>
    </message>
    <message>
        <source>Seitenränder anzeigen/verbergen</source>
        <translation>Paginaranden tonen/verbergen</translation>
    </message>
    <message>
        <source>Layer wählen</source>
        <translation>Lagen kiezen</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Gesamtansicht ein/aus</source>
        <translation>Overzicht aan/uit</translation>
    </message>
    <message>
        <source>Zoom: 1:</source>
        <translation>Zoom: 1:</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Datei drucken</source>
        <translation>Bestand afdrukken</translation>
    </message>
    <message>
        <source>Seite einrichten</source>
        <translation>Pagina-instelling</translation>
    </message>
    <message>
        <source>In Druckerauflösung in die Zwischenablage kopieren</source>
        <translation>In printerresolutie naar het klembord kopiëren</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotatie</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <source>Trakona-Dateien (*.tkl)</source>
        <translation>Trakona-bestanden (*.tkl)</translation>
    </message>
    <message>
        <source>Alle dateien (*)</source>
        <translation>Alle bestanden (*)</translation>
    </message>
    <message>
        <source>Ansicht als PNG-Bild speichern</source>
        <translation>Weergave als PNG-afbeelding opslaan</translation>
    </message>
    <message>
        <source>Durch die Anlage gehen (Esc: zurück)</source>
        <translation>Door de baan lopen (Esc: terug)</translation>
    </message>
    <message>
        <source>Mitfahren: ein Gleis anklicken (Esc: zurück)</source>
        <translation>Meerijden: klik op een spoorstuk (Esc: terug)</translation>
    </message>
    <message>
        <source>Gleis mit Objektnummer…</source>
        <translation>Spoorstuk met objectnummer…</translation>
    </message>
    <message>
        <source>Mitfahren</source>
        <translation>Meerijden</translation>
    </message>
    <message>
        <source>Objektnummer des Gleises:</source>
        <translation>Objectnummer van het spoorstuk:</translation>
    </message>
    <message>
        <source>Kein Gleis mit der Objektnummer %1</source>
        <translation>Geen spoorstuk heeft het objectnummer %1</translation>
    </message>
    <message>
        <source>Aus der Spurweite (%1)</source>
        <translation>Uit de spoorwijdte (%1)</translation>
    </message>
    <message>
        <source>Aus der Spurweite</source>
        <translation>Uit de spoorwijdte</translation>
    </message>
    <message>
        <source>1:N…</source>
        <translation>1:N…</translation>
    </message>
    <message>
        <source>Maßstab</source>
        <translation>Schaal</translation>
    </message>
    <message>
        <source>Maßstab 1:</source>
        <translation>Schaal 1:</translation>
    </message>
</context>
<context>
    <name>tk3d::TOverlapDlg</name>
    <message>
        <source>Überlappung</source>
        <translation>Overlapping</translation>
    </message>
    <message>
        <source>Überlappung nebeneinanderliegender Seiten:</source>
        <translation>Overlapping van naast elkaar liggende pagina's:</translation>
    </message>
    <message>
        <source>&amp;Waagerecht:</source>
        <translation>&amp;Horizontaal:</translation>
    </message>
    <message>
        <source>&amp;Senkrecht:</source>
        <translation>&amp;Verticaal:</translation>
    </message>
    <message>
        <source>O&amp;K</source>
        <translation>O&amp;K</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annuleren</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
</context>
<context>
    <name>tk3d::TPageSetupForm</name>
    <message>
        <source>Seite einrichten</source>
        <translation>Pagina-instelling</translation>
    </message>
    <message>
        <source>&amp;Drucker:</source>
        <translation>&amp;Printer:</translation>
    </message>
    <message>
        <source>PDF-Datei</source>
        <translation>PDF-bestand</translation>
    </message>
    <message>
        <source>Papier</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>&amp;Größe:</source>
        <translation>&amp;Formaat:</translation>
    </message>
    <message>
        <source>Orientierung</source>
        <translation>Afdrukstand</translation>
    </message>
    <message>
        <source>&amp;Hochformat</source>
        <translation>&amp;Staand</translation>
    </message>
    <message>
        <source>&amp;Querformat</source>
        <translation>Li&amp;ggend</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Marges</translation>
    </message>
    <message>
        <source>&amp;Links:</source>
        <translation>&amp;Links:</translation>
    </message>
    <message>
        <source>&amp;Rechts:</source>
        <translation>&amp;Rechts:</translation>
    </message>
    <message>
        <source>&amp;Oben:</source>
        <translation>&amp;Boven:</translation>
    </message>
    <message>
        <source>&amp;Unten:</source>
        <translation>&amp;Onder:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annuleren</translation>
    </message>
    <message>
        <source>Ü&amp;berlappung...</source>
        <translation>O&amp;verlapping...</translation>
    </message>
</context>
<context>
    <name>tk3d::TStatusLine</name>
    <message>
        <source>Keine Datei geöffnet</source>
        <translation>Geen bestand geopend</translation>
    </message>
    <message>
        <source>Gesamtansicht</source>
        <translation>Overzicht</translation>
    </message>
    <message>
        <source>Maßstab 1:%1</source>
        <translation>Schaal 1:%1</translation>
    </message>
    <message>
        <source>Gehen im Maßstab %1</source>
        <translation>Lopen op schaal %1</translation>
    </message>
    <message>
        <source>Augenhöhe %1 mm   %2 km/h (%3 mm/s)</source>
        <translation>Ooghoogte %1 mm   %2 km/h (%3 mm/s)</translation>
    </message>
    <message>
        <source>Mitfahren im Maßstab %1</source>
        <translation>Meerijden op schaal %1</translation>
    </message>
    <message>
        <source>%1 km/h (%2 mm/s)</source>
        <translation>%1 km/h (%2 mm/s)</translation>
    </message>
    <message>
        <source>angehalten</source>
        <translation>gestopt</translation>
    </message>
    <message>
        <source>Gleisende</source>
        <translation>einde van het spoor</translation>
    </message>
    <message>
        <source>Gleis anklicken, um mitzufahren</source>
        <translation>Klik op een spoorstuk om mee te rijden</translation>
    </message>
</context>
<context>
    <name>tk3d::RecentFiles</name>
    <message>
        <source>Keine zuletzt geöffneten Dateien</source>
        <translation>Geen recent geopende bestanden</translation>
    </message>
</context>
<context>
    <name>tk3d::TSaveImageDialog</name>
    <message>
        <source>Ansicht als PNG speichern</source>
        <translation>Weergave als PNG opslaan</translation>
    </message>
    <message>
        <source>&amp;Größe der Ansicht (%1 %2 %3 Pixel)</source>
        <translation>&amp;Grootte van de weergave (%1 %2 %3 pixels)</translation>
    </message>
    <message>
        <source>An&amp;dere Größe:</source>
        <translation>An&amp;dere grootte:</translation>
    </message>
    <message>
        <source>Pixel</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Annuleren</translation>
    </message>
</context>
<context>
    <name>tk3d::SaveViewImage</name>
    <message>
        <source>Ansicht als PNG speichern</source>
        <translation>Weergave als PNG opslaan</translation>
    </message>
    <message>
        <source>PNG-Bilder (*.png)</source>
        <translation>PNG-afbeeldingen (*.png)</translation>
    </message>
    <message>
        <source>Das Bild %1 kann nicht gespeichert werden.</source>
        <translation>De afbeelding %1 kan niet worden opgeslagen.</translation>
    </message>
</context>
<context>
    <name>tk3d::WebPage</name>
    <message>
        <source>Layout als glTF speichern</source>
        <translation>Lay-out als glTF opslaan</translation>
    </message>
    <message>
        <source>Die 3D-Ansicht wird hochgeladen ...</source>
        <translation>De 3D-weergave wordt geüpload ...</translation>
    </message>
    <message>
        <source>Trakona-Datei hierher ziehen oder öffnen</source>
        <translation>Sleep een Trakona-bestand hierheen of open er een</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Taal</translation>
    </message>
</context>
</TS>
