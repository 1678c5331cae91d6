<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>A girl fishes from a rock by the sea.</source>
        <translation>海辺の岩の上で、女の子が釣りをしています。</translation>
    </message>
    <message>
        <source>MIT licence</source>
        <translation>MIT ライセンス</translation>
    </message>
    <message>
        <source>Message file: %1</source>
        <translation>メッセージファイル: %1</translation>
    </message>
    <message>
        <source>Bite sound: %1</source>
        <translation>当たりの音: %1</translation>
    </message>
    <message>
        <source>Catch log: %1</source>
        <translation>釣果の記録: %1</translation>
    </message>
    <message>
        <source>Settings: %1</source>
        <translation>設定: %1</translation>
    </message>
    <message>
        <source>About Pelorin</source>
        <translation>Pelorin について</translation>
    </message>
</context>
<context>
    <name>AlbumCard</name>
    <message>
        <source>Cop&amp;y picture</source>
        <translation>絵をコピー(&amp;Y)</translation>
    </message>
    <message>
        <source>Sa&amp;ve picture...</source>
        <translation>絵を保存(&amp;V)...</translation>
    </message>
</context>
<context>
    <name>AlbumWindow</name>
    <message>
        <source>Pelorin album</source>
        <translation>Pelorin 図鑑</translation>
    </message>
    <message>
        <source>caught once</source>
        <translation>釣った数 1</translation>
    </message>
    <message>
        <source>caught %1 times</source>
        <translation>釣った数 %1</translation>
    </message>
    <message>
        <source>first  %1</source>
        <translation>最初  %1</translation>
    </message>
    <message>
        <source>last   %1</source>
        <translation>最後  %1</translation>
    </message>
    <message>
        <source>%1 of %2 kinds found, %3 in all</source>
        <translation>%2 種のうち %1 種を発見、全部で %3</translation>
    </message>
    <message>
        <source>1 catch</source>
        <translation>1 匹</translation>
    </message>
    <message>
        <source>%1 catches</source>
        <translation>%1 匹</translation>
    </message>
</context>
<context>
    <name>CardKeeper</name>
    <message>
        <source>Save picture</source>
        <translation>絵を保存</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>PNG 画像 (*.png)</translation>
    </message>
    <message>
        <source>The picture could not be saved as %1: %2</source>
        <translation>絵を %1 に保存できませんでした: %2</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>Pelorin stopped</source>
        <translation>Pelorin は止まりました</translation>
    </message>
    <message>
        <source>Pelorin has to stop.

%1</source>
        <translation>Pelorin を終了しなければなりません。

%1</translation>
    </message>
    <message>
        <source>Pelorin cannot write your catches down.

%1

A fish landed now would end the game.</source>
        <translation>Pelorin は釣果を記録できません。

%1

いま魚を釣り上げると、ゲームが終わってしまいます。</translation>
    </message>
</context>
<context>
    <name>LoginStart</name>
    <message>
        <source>%1 cannot be written.</source>
        <translation>%1 に書き込めません。</translation>
    </message>
    <message>
        <source>%1 cannot be removed: %2</source>
        <translation>%1 を削除できません: %2</translation>
    </message>
    <message>
        <source>%1 cannot be made.</source>
        <translation>%1 を作れません。</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 に書き込めません: %2</translation>
    </message>
</context>
<context>
    <name>WaitingCatches</name>
    <message>
        <source>1 catch not logged yet</source>
        <translation>未記録の釣果 1 匹</translation>
    </message>
    <message>
        <source>%1 catches not logged yet</source>
        <translation>未記録の釣果 %1 匹</translation>
    </message>
    <message>
        <source>1 catch is not in the catch log yet: another program holds the log.

%1

%2

Keep playing, and it is written as soon as that program lets go. Closed now, it is lost, and Pelorin puts it on standard error, to be added by hand.</source>
        <translation>釣果 1 匹が、まだ釣果の記録に書かれていません。ほかのプログラムが記録を使っています。

%1

%2

そのまま遊べば、そのプログラムが記録を離したときに書き込まれます。いま閉じると失われますが、Pelorin は標準エラー出力に書き出すので、手で書き足せます。</translation>
    </message>
    <message>
        <source>%1 catches are not in the catch log yet: another program holds the log.

%2

%3

Keep playing, and they are written as soon as that program lets go. Closed now, they are lost, and Pelorin puts them on standard error, to be added by hand.</source>
        <translation>釣果 %1 匹が、まだ釣果の記録に書かれていません。ほかのプログラムが記録を使っています。

%2

%3

そのまま遊べば、そのプログラムが記録を離したときに書き込まれます。いま閉じると失われますが、Pelorin は標準エラー出力に書き出すので、手で書き足せます。</translation>
    </message>
    <message>
        <source>Close anyway</source>
        <translation>それでも閉じる</translation>
    </message>
    <message>
        <source>Keep playing</source>
        <translation>遊び続ける</translation>
    </message>
</context>
<context>
    <name>WindowMenu</name>
    <message>
        <source>&amp;Zoom</source>
        <translation>ズーム(&amp;Z)</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>常に手前に表示(&amp;T)</translation>
    </message>
    <message>
        <source>On a Wayland connection a window cannot keep itself above the others. Start Pelorin with -platform xcb to have it.</source>
        <translation>Wayland の接続では、ウィンドウは自分を常に手前に保てません。使うには Pelorin を -platform xcb を付けて起動してください。</translation>
    </message>
    <message>
        <source>&amp;Frameless</source>
        <translation>枠なし(&amp;F)</translation>
    </message>
    <message>
        <source>Start at &amp;login</source>
        <translation>ログイン時に起動(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Sound</source>
        <translation>音(&amp;S)</translation>
    </message>
    <message>
        <source>Lan&amp;guage</source>
        <translation>言語 - Language(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>システムに合わせる(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Catch log</source>
        <translation>釣果の記録(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Album...</source>
        <translation>図鑑(&amp;A)...</translation>
    </message>
    <message>
        <source>Cop&amp;y picture</source>
        <translation>絵をコピー(&amp;Y)</translation>
    </message>
    <message>
        <source>Sa&amp;ve picture...</source>
        <translation>絵を保存(&amp;V)...</translation>
    </message>
    <message>
        <source>A&amp;bout Pelorin...</source>
        <translation>Pelorin について(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Hide to tray</source>
        <translation>トレイにしまう(&amp;H)</translation>
    </message>
    <message>
        <source>S&amp;how Pelorin</source>
        <translation>Pelorin を出す(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
</context>
</TS>
