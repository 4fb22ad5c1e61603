<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>tk3d::CoreMessages</name>
    <message>
        <source>Stream-Lesefehler</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>Ungültige Typumwandlung</source>
        <translation>Invalid type cast</translation>
    </message>
    <message>
        <source>Ungültige Gleitkommaoperation</source>
        <translation>Invalid floating point operation</translation>
    </message>
    <message>
        <source>Unbekannter Objekttyp! [%1]</source>
        <translation>Unknown object type! [%1]</translation>
    </message>
    <message>
        <source>Unbekannter Objekttyp!</source>
        <translation>Unknown object type!</translation>
    </message>
    <message>
        <source>Datei %1 ist ungültig oder paßt nicht zu dieser Programmversion!</source>
        <translation>File %1 is invalid or does not match this program version!</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geöffnet werden</source>
        <translation>Cannot open file %1</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht erzeugt werden</source>
        <translation>Cannot create file %1</translation>
    </message>
    <message>
        <source>Kann Dateien der Vorversion, die eingebettete oder verknüpfte Objekte enthalten, nicht lesen!</source>
        <translation>Cannot read files of the previous version that contain embedded or linked objects!</translation>
    </message>
    <message>
        <source>INCIRCUM - F - Points are coincident !!</source>
        <translation>INCIRCUM - F - Points are coincident !!</translation>
    </message>
    <message>
        <source>AlignBMP mit 0 aufgerufen!</source>
        <translation>AlignBMP called with 0!</translation>
    </message>
    <message>
        <source>Es ist ein Problem (vermutlich Resourcen-Mangel) beim Erzeugen einer 3D-Schriftart aufgetreten!</source>
        <translation>A problem (probably lack of resources) occurred while creating a 3D font!</translation>
    </message>
    <message>
        <source>OpenGL-Fehler! [$%1]</source>
        <translation>OpenGL error! [$%1]</translation>
    </message>
    <message>
        <source>OpenGL 3.3 wird benötigt, vorhanden: %1</source>
        <translation>OpenGL 3.3 is needed, present: %1</translation>
    </message>
    <message>
        <source>OpenGL: kein aktueller Kontext</source>
        <translation>OpenGL: no current context</translation>
    </message>
    <message>
        <source>TPointArrayClass: Index nicht innerhalb des gültigen Bereichs!</source>
        <translation>TPointArrayClass: Index out of range!</translation>
    </message>
    <message>
        <source>TExPointArrayClass: Index nicht innerhalb des gültigen Bereichs!</source>
        <translation>TExPointArrayClass: Index out of range!</translation>
    </message>
    <message>
        <source>OpenGL: kein Framebuffer für das Bild</source>
        <translation>OpenGL: no framebuffer for the image</translation>
    </message>
    <message>
        <source>OpenGL: Shader nicht bindbar</source>
        <translation>OpenGL: a shader cannot be linked</translation>
    </message>
    <message>
        <source>OpenGL: Shader nicht übersetzbar: %1</source>
        <translation>OpenGL: a shader cannot be compiled: %1</translation>
    </message>
    <message>
        <source>Bild zu groß</source>
        <translation>Image too large</translation>
    </message>
    <message>
        <source>Listenindex überschreitet das Maximum (%1)</source>
        <translation>List index exceeds the maximum (%1)</translation>
    </message>
    <message>
        <source>EGL: %1 fehlgeschlagen (%2)</source>
        <translation>EGL: %1 failed (%2)</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Seitenränder zu groß!</source>
        <translation>Page margins too large!</translation>
    </message>
    <message>
        <source>Überlappung zu groß!</source>
        <translation>Overlap too large!</translation>
    </message>
    <message>
        <source>Der Drucker kann nicht beginnen.</source>
        <translation>The printer cannot start.</translation>
    </message>
    <message>
        <source>Der Drucker kann keine neue Seite beginnen.</source>
        <translation>The printer cannot start a new page.</translation>
    </message>
</context>
<context>
    <name>tk3d::Help</name>
    <message>
        <source>Wrong help command!</source>
        <translation>Wrong help command!</translation>
    </message>
    <message>
        <source>Die Hilfedatei %1 konnte nicht gefunden werden!</source>
        <translation>The help file %1 could not be found!</translation>
    </message>
</context>
<context>
    <name>tk3d::Language</name>
    <message>
        <source>deu</source>
        <translation>enu</translation>
    </message>
    <message>
        <source>@version</source>
        <translation>@TK3D_VERSION_QUAD@</translation>
    </message>
    <message>
        <source>SetResourceHInstance failed!</source>
        <translation>SetResourceHInstance failed!</translation>
    </message>
    <message>
        <source>Could not load resource module %1!</source>
        <translation>Could not load resource module %1!</translation>
    </message>
    <message>
        <source>3D-Viewer für %1</source>
        <translation>3D-Viewer for %1</translation>
    </message>
    <message>
        <source>Systemfehler.  Code: %1.
%2</source>
        <translation>System error.  Code: %1.
%2</translation>
    </message>
</context>
<context>
    <name>tk3d::LoadProgress</name>
    <message>
        <source>Datei %1 wird geladen ...</source>
        <translation>Loading file %1 ...</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Die 3D-Ansicht wird aufgebaut ...</source>
        <translation>Building the 3D view ...</translation>
    </message>
</context>
<context>
    <name>tk3d::TExtEdit</name>
    <message>
        <source>Nur ganze Zahlen von %1 bis %2</source>
        <translation>Whole numbers from %1 to %2 only</translation>
    </message>
    <message>
        <source>Nur Zahlen von %1 bis %2</source>
        <translation>Numbers from %1 to %2 only</translation>
    </message>
</context>
<context>
    <name>tk3d::TGLView</name>
    <message>
        <source>Die Anlage ist zu groß für den Speicher der Ansicht: es werden nur die zuerst gezeichneten Objekte angezeigt.</source>
        <translation>The layout is too large for the view's memory: only the objects drawn first are shown.</translation>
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
        <translation>Back</translation>
    </message>
    <message>
        <source>Vor</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Contents</translation>
    </message>
</context>
<context>
    <name>tk3d::TInfoForm</name>
    <message>
        <source>Info über 3D-Viewer für Trakona®</source>
        <translation>About 3D-Viewer for Trakona®</translation>
    </message>
    <message>
        <source>3D-Viewer für </source>
        <translation>3D-Viewer for </translation>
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
        <translation>tk3d shows layouts of the Trakona planner as a 3D model. The program is free software; questions, bug reports and suggestions are welcome.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>tk3d::TLayerForm</name>
    <message>
        <source>Layer wählen</source>
        <translation>Choose layers</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>A&amp;lle</source>
        <translation>A&amp;ll</translation>
    </message>
    <message>
        <source>&amp;Keine</source>
        <translation>&amp;None</translation>
    </message>
</context>
<context>
    <name>tk3d::TTKL3DForm</name>
    <message>
        <source>Datei öffnen</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Programm beenden</source>
        <translation>Exit program</translation>
    </message>
    <message>
        <source>Landschaft anzeigen/verbergen</source>
        <translation>Show/hide landscape</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Artikelnummern anzeigen/verbergen</source>
        <translation>Show/hide article numbers</translation>
    </message>
    <message>
        <source>B</source>
        <translation>D</translation>
    </message>
    <message>
        <source>Bezeichnungen anzeigen/verbergen</source>
        <translation>Show/hide descriptions</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Höhe anzeigen/verbergen</source>
        <translation>Show/hide heights</translation>
    </message>
    <message>
        <source>Schattierung ein/aus</source>
        <translation>Shading on/off</translation>
    </message>
    <message>
        <source>Schwellen anzeigen/verbergen</source>
        <translation>Show/hide ties</translation>
    </message>
    <message>
        <source>Koordinatenkreuz anzeigen/verbergen</source>
        <translation>Show/hide coordinate cross</translation>
    </message>
    <message>
        <source>Seitenränder anzeigen/verbergen</source>
        <translation>Show/hide page borders</translation>
    </message>
    <message>
        <source>Layer wählen</source>
        <translation>Choose layers</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Gesamtansicht ein/aus</source>
        <translation>Overview on/off</translation>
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
        <translation>Print file</translation>
    </message>
    <message>
        <source>Seite einrichten</source>
        <translation>Page setup</translation>
    </message>
    <message>
        <source>In Druckerauflösung in die Zwischenablage kopieren</source>
        <translation>Copy to the clipboard at printer resolution</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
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
        <translation>Trakona files (*.tkl)</translation>
    </message>
    <message>
        <source>Alle dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Ansicht als PNG-Bild speichern</source>
        <translation>Save the view as a PNG picture</translation>
    </message>
    <message>
        <source>Durch die Anlage gehen (Esc: zurück)</source>
        <translation>Walk through the layout (Esc: back)</translation>
    </message>
    <message>
        <source>Mitfahren: ein Gleis anklicken (Esc: zurück)</source>
        <translation>Ride along the track: click a track (Esc: back)</translation>
    </message>
    <message>
        <source>Gleis mit Objektnummer…</source>
        <translation>Track by object number…</translation>
    </message>
    <message>
        <source>Mitfahren</source>
        <translation>Ride along</translation>
    </message>
    <message>
        <source>Objektnummer des Gleises:</source>
        <translation>Object number of the track:</translation>
    </message>
    <message>
        <source>Kein Gleis mit der Objektnummer %1</source>
        <translation>No track has the object number %1</translation>
    </message>
    <message>
        <source>Aus der Spurweite (%1)</source>
        <translation>From the gauge (%1)</translation>
    </message>
    <message>
        <source>Aus der Spurweite</source>
        <translation>From the gauge</translation>
    </message>
    <message>
        <source>1:N…</source>
        <translation>1:N…</translation>
    </message>
    <message>
        <source>Maßstab</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Maßstab 1:</source>
        <translation>Scale 1:</translation>
    </message>
</context>
<context>
    <name>tk3d::TOverlapDlg</name>
    <message>
        <source>Überlappung</source>
        <translation>Overlap</translation>
    </message>
    <message>
        <source>Überlappung nebeneinanderliegender Seiten:</source>
        <translation>Overlap of neighbouring pages:</translation>
    </message>
    <message>
        <source>&amp;Waagerecht:</source>
        <translation>&amp;Horizontal:</translation>
    </message>
    <message>
        <source>&amp;Senkrecht:</source>
        <translation>&amp;Vertical:</translation>
    </message>
    <message>
        <source>O&amp;K</source>
        <translation>O&amp;K</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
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
        <translation>Page Setup</translation>
    </message>
    <message>
        <source>&amp;Drucker:</source>
        <translation>&amp;Printer:</translation>
    </message>
    <message>
        <source>PDF-Datei</source>
        <translation>PDF file</translation>
    </message>
    <message>
        <source>Papier</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>&amp;Größe:</source>
        <translation>Si&amp;ze:</translation>
    </message>
    <message>
        <source>Orientierung</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>&amp;Hochformat</source>
        <translation>P&amp;ortrait</translation>
    </message>
    <message>
        <source>&amp;Querformat</source>
        <translation>L&amp;andscape</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Margins</translation>
    </message>
    <message>
        <source>&amp;Links:</source>
        <translation>&amp;Left:</translation>
    </message>
    <message>
        <source>&amp;Rechts:</source>
        <translation>&amp;Right:</translation>
    </message>
    <message>
        <source>&amp;Oben:</source>
        <translation>&amp;Top:</translation>
    </message>
    <message>
        <source>&amp;Unten:</source>
        <translation>&amp;Bottom:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Ü&amp;berlappung...</source>
        <translation>O&amp;verlap...</translation>
    </message>
</context>
<context>
    <name>tk3d::TStatusLine</name>
    <message>
        <source>Keine Datei geöffnet</source>
        <translation>No file open</translation>
    </message>
    <message>
        <source>Gesamtansicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Maßstab 1:%1</source>
        <translation>Scale 1:%1</translation>
    </message>
    <message>
        <source>Gehen im Maßstab %1</source>
        <translation>Walking at scale %1</translation>
    </message>
    <message>
        <source>Augenhöhe %1 mm   %2 km/h (%3 mm/s)</source>
        <translation>Eye height %1 mm   %2 km/h (%3 mm/s)</translation>
    </message>
    <message>
        <source>Mitfahren im Maßstab %1</source>
        <translation>Riding at scale %1</translation>
    </message>
    <message>
        <source>%1 km/h (%2 mm/s)</source>
        <translation>%1 km/h (%2 mm/s)</translation>
    </message>
    <message>
        <source>angehalten</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>Gleisende</source>
        <translation>end of track</translation>
    </message>
    <message>
        <source>Gleis anklicken, um mitzufahren</source>
        <translation>Click a track to ride along</translation>
    </message>
</context>
<context>
    <name>tk3d::RecentFiles</name>
    <message>
        <source>Keine zuletzt geöffneten Dateien</source>
        <translation>No recently opened files</translation>
    </message>
</context>
<context>
    <name>tk3d::TSaveImageDialog</name>
    <message>
        <source>Ansicht als PNG speichern</source>
        <translation>Save view as PNG</translation>
    </message>
    <message>
        <source>&amp;Größe der Ansicht (%1 %2 %3 Pixel)</source>
        <translation>&amp;Size of the view (%1 %2 %3 pixels)</translation>
    </message>
    <message>
        <source>An&amp;dere Größe:</source>
        <translation>&amp;Other size:</translation>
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
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>tk3d::SaveViewImage</name>
    <message>
        <source>Ansicht als PNG speichern</source>
        <translation>Save view as PNG</translation>
    </message>
    <message>
        <source>PNG-Bilder (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>Das Bild %1 kann nicht gespeichert werden.</source>
        <translation>The picture %1 cannot be saved.</translation>
    </message>
</context>
<context>
    <name>tk3d::WebPage</name>
    <message>
        <source>Layout als glTF speichern</source>
        <translation>Save the layout as glTF</translation>
    </message>
    <message>
        <source>Die 3D-Ansicht wird hochgeladen ...</source>
        <translation>Uploading the 3D view ...</translation>
    </message>
    <message>
        <source>Trakona-Datei hierher ziehen oder öffnen</source>
        <translation>Drop a Trakona file here or open one</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
</context>
</TS>
