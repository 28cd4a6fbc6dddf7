<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="hu">
<context>
    <name>OperatorScreen</name>
    <message>
        <source>Szakszerű leállítás Alt+F4 billentyűkombinációval.</source>
        <translation>Alt+F4 ends the program properly.</translation>
    </message>
    <message>
        <source>Beállítások közötti lépkedés a jobbra/balra gombokkal</source>
        <translation>Right/Left arrow keys step between the presets</translation>
    </message>
    <message>
        <source>Beállítások betöltése Enter, illetve mentésük Backspace-el</source>
        <translation>Enter loads a preset, Backspace stores it</translation>
    </message>
    <message>
        <source>Mentés az 's' billentyű lenyomására a data.txt-be</source>
        <translation>The 's' key saves to data.txt</translation>
    </message>
    <message>
        <source>Mintavétel balklikk segítségével. </source>
        <translation>A left click takes a sample. </translation>
    </message>
    <message>
        <source>Az előre definiált fehér szín a +/-, illetve fel/le gombokkal állítható</source>
        <translation>The +/- and Up/Down keys set the reference white</translation>
    </message>
    <message>
        <source>A gamut elhagyása esetén hangjelzés jelzi a rossz irányt</source>
        <translation>A tone warns when the pointer leaves the gamut</translation>
    </message>
    <message>
        <source>Előre definiált fehér</source>
        <translation>Reference white</translation>
    </message>
    <message>
        <source>üres</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>1. Beállítás</source>
        <translation>Preset 1</translation>
    </message>
    <message>
        <source>2. Beállítás</source>
        <translation>Preset 2</translation>
    </message>
    <message>
        <source>3. Beállítás</source>
        <translation>Preset 3</translation>
    </message>
    <message>
        <source>4. Beállítás</source>
        <translation>Preset 4</translation>
    </message>
    <message>
        <source>5. Beállítás</source>
        <translation>Preset 5</translation>
    </message>
    <message>
        <source>6. Beállítás</source>
        <translation>Preset 6</translation>
    </message>
    <message>
        <source>7. Beállítás</source>
        <translation>Preset 7</translation>
    </message>
    <message>
        <source>8. Beállítás</source>
        <translation>Preset 8</translation>
    </message>
    <message>
        <source>9. Beállítás</source>
        <translation>Preset 9</translation>
    </message>
    <message>
        <source>10. Beállítás</source>
        <translation>Preset 10</translation>
    </message>
    <message>
        <source>11. Beállítás</source>
        <translation>Preset 11</translation>
    </message>
    <message>
        <source>12. Beállítás</source>
        <translation>Preset 12</translation>
    </message>
    <message>
        <source>13. Beállítás</source>
        <translation>Preset 13</translation>
    </message>
    <message>
        <source>14. Beállítás</source>
        <translation>Preset 14</translation>
    </message>
    <message>
        <source>15. Beállítás</source>
        <translation>Preset 15</translation>
    </message>
    <message>
        <source>16. Beállítás</source>
        <translation>Preset 16</translation>
    </message>
    <message>
        <source>17. Beállítás</source>
        <translation>Preset 17</translation>
    </message>
    <message>
        <source>18. Beállítás</source>
        <translation>Preset 18</translation>
    </message>
    <message>
        <source>19. Beállítás</source>
        <translation>Preset 19</translation>
    </message>
    <message>
        <source>20. Beállítás</source>
        <translation>Preset 20</translation>
    </message>
    <message>
        <source>21. Beállítás</source>
        <translation>Preset 21</translation>
    </message>
    <message>
        <source>22. Beállítás</source>
        <translation>Preset 22</translation>
    </message>
    <message>
        <source>23. Beállítás</source>
        <translation>Preset 23</translation>
    </message>
    <message>
        <source>24. Beállítás</source>
        <translation>Preset 24</translation>
    </message>
    <message>
        <source>25. Beállítás</source>
        <translation>Preset 25</translation>
    </message>
    <message>
        <source>26. Beállítás</source>
        <translation>Preset 26</translation>
    </message>
    <message>
        <source>27. Beállítás</source>
        <translation>Preset 27</translation>
    </message>
    <message>
        <source>28. Beállítás</source>
        <translation>Preset 28</translation>
    </message>
    <message>
        <source>29. Beállítás</source>
        <translation>Preset 29</translation>
    </message>
    <message>
        <source>30. Beállítás</source>
        <translation>Preset 30</translation>
    </message>
    <message>
        <source>31. Beállítás</source>
        <translation>Preset 31</translation>
    </message>
    <message>
        <source>32. Beállítás</source>
        <translation>Preset 32</translation>
    </message>
    <message>
        <source>a mérés címkéi</source>
        <translation>labels of the run</translation>
    </message>
    <message>
        <source>Indítás</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Kilépés</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Megfigyelő:</source>
        <translation>Observer:</translation>
    </message>
    <message>
        <source>Munkamenet:</source>
        <translation>Session:</translation>
    </message>
    <message>
        <source>A mérés címkéi: a napló nevébe és a mérés leírásába kerülnek.</source>
        <translation>The labels of the run: they go into the journal's name and the run's record.</translation>
    </message>
    <message>
        <source>Legfeljebb 64 jel: A-Z a-z 0-9 . _ -, nem kezdődhet . vagy - jellel. A munkamenet üresen is maradhat.</source>
        <translation>Up to 64 of A-Z a-z 0-9 . _ -, not beginning with . or -. The session may stay empty.</translation>
    </message>
</context>
</TS>
