<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>nemori</name>
    <message>
        <source>Fullscreen</source>
        <translation>全画面表示</translation>
    </message>
    <message>
        <source>Automatic scale</source>
        <translation>自動の倍率</translation>
    </message>
    <message>
        <source>Scale %1×</source>
        <translation>倍率 %1×</translation>
    </message>
    <message>
        <source>, too big for this screen</source>
        <translation>、この画面には大きすぎます</translation>
    </message>
    <message>
        <source>Fill the screen</source>
        <translation>画面いっぱい</translation>
    </message>
    <message>
        <source>Whole pixels only</source>
        <translation>整数倍のみ</translation>
    </message>
    <message>
        <source>fullscreen</source>
        <translation>全画面</translation>
    </message>
    <message>
        <source>How fullscreen shows the game window</source>
        <translation>全画面でのゲームウィンドウの表示</translation>
    </message>
    <message>
        <source>at the next start</source>
        <translation>次の起動から</translation>
    </message>
    <message>
        <source>Now at %1×</source>
        <translation>現在 %1×</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>バックログ</translation>
    </message>
    <message>
        <source>Hide the message box</source>
        <translation>メッセージ枠を隠す</translation>
    </message>
    <message>
        <source>Skip read text</source>
        <translation>既読をスキップ</translation>
    </message>
    <message>
        <source>Ctrl (hold)</source>
        <translation>Ctrl（押し続ける）</translation>
    </message>
    <message>
        <source>Skip unread text too</source>
        <translation>未読もスキップする</translation>
    </message>
    <message>
        <source>Enter, Space or a click on the message box finishes a typing message</source>
        <translation>Enter・Space・メッセージ枠のクリックで表示中の文をすぐに全部出す</translation>
    </message>
    <message>
        <source>The chapter select keeps every chapter ever reached</source>
        <translation>章選択にこれまで到達したすべての章を残す</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>スクリーンショット</translation>
    </message>
    <message>
        <source>Saved: </source>
        <translation>保存しました: </translation>
    </message>
    <message>
        <source>Read aloud</source>
        <translation>読み上げ</translation>
    </message>
    <message>
        <source>the service&apos;s rate</source>
        <translation>サービスの速さ</translation>
    </message>
    <message>
        <source>now %1%2</source>
        <translation>現在 %1%2</translation>
    </message>
    <message>
        <source>Read slower</source>
        <translation>ゆっくり読む</translation>
    </message>
    <message>
        <source>Read faster</source>
        <translation>速く読む</translation>
    </message>
    <message>
        <source>Skip ▶▶</source>
        <translation>スキップ ▶▶</translation>
    </message>
    <message>
        <source>Auto ▶</source>
        <translation>オート ▶</translation>
    </message>
    <message>
        <source>unread text: skip stops here; Settings → Reading to skip it too</source>
        <translation>未読の文: スキップはここで止まります。未読も飛ばすには 設定 → 読み進め</translation>
    </message>
    <message>
        <source>Right click or F1: menu and settings</source>
        <translation>右クリックか F1: メニューと設定</translation>
    </message>
    <message>
        <source>the prologue</source>
        <translation>プロローグ</translation>
    </message>
    <message>
        <source>the epilogue</source>
        <translation>エピローグ</translation>
    </message>
    <message>
        <source>chapter %1</source>
        <translation>第%1章</translation>
    </message>
    <message>
        <source>Resume %1 where you left it</source>
        <translation>%1を中断した所から再開</translation>
    </message>
    <message>
        <source>Cannot resume %1: %2 </source>
        <translation>%1を再開できません: %2 </translation>
    </message>
    <message>
        <source>is missing</source>
        <translation>がありません</translation>
    </message>
    <message>
        <source>changed since you left it</source>
        <translation>は中断したあとに変わりました</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>を読めません</translation>
    </message>
    <message>
        <source>speech: the speech service did not begin to speak within %1 s; reading goes on without waiting for it</source>
        <translation>読み上げ: 読み上げサービスが %1 秒以内に話し始めませんでした。待たずに読み進めます</translation>
    </message>
    <message>
        <source>speech: the speech service did not answer within %1 s; reading goes on without waiting for it</source>
        <translation>読み上げ: 読み上げサービスが %1 秒以内に応答しませんでした。待たずに読み進めます</translation>
    </message>
    <message>
        <source>speech is not available (%1). Reading aloud needs speech-dispatcher with a voice: on Debian, the packages qt6-speech-speechd-plugin, speech-dispatcher and speech-dispatcher-espeak-ng. Reading goes on in silence.</source>
        <translation>読み上げは使えません（%1）。読み上げには声のある speech-dispatcher が要ります。Debian ではパッケージ qt6-speech-speechd-plugin、speech-dispatcher、speech-dispatcher-espeak-ng です。音声なしで読み進めます。</translation>
    </message>
    <message>
        <source>nemori settings</source>
        <translation>nemori の設定</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>ページ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Back to the defaults</source>
        <translation>初期設定に戻す</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>画面</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>読み進め</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>音声</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Language of the story</source>
        <translation>物語の言語</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原文</translation>
    </message>
    <message>
        <source>Show the original</source>
        <translation>原文を表示</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>見た目</translation>
    </message>
    <message>
        <source>High contrast: a dark box, light text, a larger marker</source>
        <translation>高コントラスト: 暗い枠、明るい文字、大きな待ちマーク</translation>
    </message>
    <message>
        <source>The message box lies below the picture and never hides it; its lines and columns stay the same in every look.</source>
        <translation>メッセージ枠は絵の下にあり、絵を隠しません。どの見た目でも行と桁は同じです。</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>キー</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>Key or click</source>
        <translation>キー・クリック</translation>
    </message>
    <message>
        <source>Menu entry</source>
        <translation>メニュー項目</translation>
    </message>
    <message>
        <source>What it does</source>
        <translation>働き</translation>
    </message>
    <message>
        <source>Scale of every window</source>
        <translation>すべてのウィンドウの倍率</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>At the next start: the windows are made at their scale as nemori starts.</source>
        <translation>次の起動から: ウィンドウは nemori の起動時にその倍率で作られます。</translation>
    </message>
    <message>
        <source>The game window fills the screen</source>
        <translation>ゲームウィンドウを全画面にする</translation>
    </message>
    <message>
        <source>When a game window opens: none is open here.</source>
        <translation>ゲームウィンドウを開いたときから: いまは開いていません。</translation>
    </message>
    <message>
        <source>Read aloud what the windows show</source>
        <translation>ウィンドウの表示を読み上げる</translation>
    </message>
    <message>
        <source>Speech rate (0: the service&apos;s own)</source>
        <translation>読み上げの速さ（0: サービスの設定のまま）</translation>
    </message>
    <message>
        <source>Language of nemori&apos;s own texts</source>
        <translation>nemori 自身の表示の言語</translation>
    </message>
    <message>
        <source>The desktop&apos;s</source>
        <translation>デスクトップに合わせる</translation>
    </message>
    <message>
        <source>For menus and windows opened from now on; the story&apos;s own texts stay as written.</source>
        <translation>これから開くメニューとウィンドウから。物語の文はそのままです。</translation>
    </message>
    <message>
        <source>The story is shown in its own language: no translation is installed.</source>
        <translation>物語は元の言語で表示されます: 翻訳は入っていません。</translation>
    </message>
    <message>
        <source>Game menu</source>
        <translation>ゲームメニュー</translation>
    </message>
    <message>
        <source>Options…</source>
        <translation>オプション…</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>セーブ…</translation>
    </message>
    <message>
        <source>Load…</source>
        <translation>ロード…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>Close the game window</source>
        <translation>ゲームウィンドウを閉じる</translation>
    </message>
    <message>
        <source>game window</source>
        <translation>ゲームウィンドウ</translation>
    </message>
    <message>
        <source>any window</source>
        <translation>どのウィンドウでも</translation>
    </message>
    <message>
        <source>settings window</source>
        <translation>設定ウィンドウ</translation>
    </message>
    <message>
        <source>backlog</source>
        <translation>バックログ</translation>
    </message>
    <message>
        <source>title</source>
        <translation>タイトル</translation>
    </message>
    <message>
        <source>title, chapter select</source>
        <translation>タイトル、章選択</translation>
    </message>
    <message>
        <source>chapter select, options, profile</source>
        <translation>章選択、オプション、プロフィール</translation>
    </message>
    <message>
        <source>chapter select, profile</source>
        <translation>章選択、プロフィール</translation>
    </message>
    <message>
        <source>click on the wait marker</source>
        <translation>待ちマークのクリック</translation>
    </message>
    <message>
        <source>click on the stage</source>
        <translation>画面のクリック</translation>
    </message>
    <message>
        <source>right click</source>
        <translation>右クリック</translation>
    </message>
    <message>
        <source>Page Up, wheel up</source>
        <translation>Page Up、ホイール上</translation>
    </message>
    <message>
        <source>&quot;Save…&quot;</source>
        <translation>「セーブ…」</translation>
    </message>
    <message>
        <source>&quot;Load…&quot;</source>
        <translation>「ロード…」</translation>
    </message>
    <message>
        <source>Escape, right click</source>
        <translation>Escape、右クリック</translation>
    </message>
    <message>
        <source>Ctrl (held)</source>
        <translation>Ctrl（押し続ける）</translation>
    </message>
    <message>
        <source>key held as it opens</source>
        <translation>開くときに押されていたキー</translation>
    </message>
    <message>
        <source>&quot;Options…&quot;, &quot;Save…&quot;, &quot;Load…&quot;, &quot;Close the game window&quot;</source>
        <translation>「オプション…」「セーブ…」「ロード…」「ゲームウィンドウを閉じる」</translation>
    </message>
    <message>
        <source>&quot;Settings…&quot;</source>
        <translation>「設定…」</translation>
    </message>
    <message>
        <source>&quot;Backlog&quot;</source>
        <translation>「バックログ」</translation>
    </message>
    <message>
        <source>&quot;Skip read text&quot;</source>
        <translation>「既読をスキップ」</translation>
    </message>
    <message>
        <source>&quot;Skip unread text too&quot;</source>
        <translation>「未読もスキップする」</translation>
    </message>
    <message>
        <source>&quot;Enter, Space or a click on the message box finishes a typing message&quot;</source>
        <translation>「Enter・Space・メッセージ枠のクリックで表示中の文をすぐに全部出す」</translation>
    </message>
    <message>
        <source>&quot;Hide the message box&quot;</source>
        <translation>「メッセージ枠を隠す」</translation>
    </message>
    <message>
        <source>&quot;Language&quot;</source>
        <translation>「言語」</translation>
    </message>
    <message>
        <source>&quot;Show the original&quot;</source>
        <translation>「原文を表示」</translation>
    </message>
    <message>
        <source>&quot;Screenshot&quot;</source>
        <translation>「スクリーンショット」</translation>
    </message>
    <message>
        <source>&quot;Fullscreen&quot;</source>
        <translation>「全画面表示」</translation>
    </message>
    <message>
        <source>&quot;Automatic scale&quot;, &quot;Scale 1×&quot;, &quot;Scale 2×&quot;, &quot;Scale 3×&quot;, &quot;Scale 4×&quot;</source>
        <translation>「自動の倍率」「倍率 1×」「倍率 2×」「倍率 3×」「倍率 4×」</translation>
    </message>
    <message>
        <source>&quot;Resume chapter N where you left it&quot;</source>
        <translation>「第N章を中断した所から再開」</translation>
    </message>
    <message>
        <source>&quot;The chapter select keeps every chapter ever reached&quot;</source>
        <translation>「章選択にこれまで到達したすべての章を残す」</translation>
    </message>
    <message>
        <source>&quot;Read aloud&quot;</source>
        <translation>「読み上げ」</translation>
    </message>
    <message>
        <source>&quot;Read slower&quot;, &quot;Read faster&quot;</source>
        <translation>「ゆっくり読む」「速く読む」</translation>
    </message>
    <message>
        <source>at a waiting message, the next one</source>
        <translation>待っているメッセージで、次へ進む</translation>
    </message>
    <message>
        <source>the next message</source>
        <translation>次のメッセージ</translation>
    </message>
    <message>
        <source>the options dialog</source>
        <translation>オプションの画面</translation>
    </message>
    <message>
        <source>the game menu: the options, saves, the backlog, the settings, reading aloud, fullscreen and closing; Escape again closes it</source>
        <translation>ゲームメニュー: オプション、セーブ、バックログ、設定、読み上げ、全画面、閉じる。もう一度 Escape で閉じます</translation>
    </message>
    <message>
        <source>its menu: the window&apos;s own entries, then the settings, reading aloud, fullscreen and the scales</source>
        <translation>そのウィンドウのメニュー: ウィンドウ自身の項目、設定、読み上げ、全画面、倍率</translation>
    </message>
    <message>
        <source>move the focus and change the focused choice</source>
        <translation>フォーカスを動かし、選んだ項目を変える</translation>
    </message>
    <message>
        <source>close it</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>the backlog: the messages shown so far</source>
        <translation>バックログ: これまでのメッセージ</translation>
    </message>
    <message>
        <source>scroll it; past the newest message it closes</source>
        <translation>スクロール。最新のメッセージより先で閉じる</translation>
    </message>
    <message>
        <source>skip read text; a mark shows while it skips</source>
        <translation>既読をスキップ。スキップ中は印が出ます</translation>
    </message>
    <message>
        <source>Ctrl skips messages never read as well</source>
        <translation>Ctrl で未読のメッセージもスキップする</translation>
    </message>
    <message>
        <source>the text completes at once and waits at its marker</source>
        <translation>文がすぐに全部出て、待ちマークで止まる</translation>
    </message>
    <message>
        <source>the story in a translation found in tl/, or the original</source>
        <translation>tl/ にある翻訳で物語を表示する、または原文に戻す</translation>
    </message>
    <message>
        <source>with a translation chosen: the original, and back</source>
        <translation>翻訳を選んでいるとき: 原文と翻訳を切り替える</translation>
    </message>
    <message>
        <source>roll back to the waiting message before, its stage as it was shown</source>
        <translation>ひとつ前の待ちメッセージへ戻る（そのときの画面のまま）</translation>
    </message>
    <message>
        <source>wheel, Page Up, Page Down, Home, End</source>
        <translation>ホイール、Page Up、Page Down、Home、End</translation>
    </message>
    <message>
        <source>Up, Down, click</source>
        <translation>Up、Down、クリック</translation>
    </message>
    <message>
        <source>choose a waiting message</source>
        <translation>待ちメッセージを選ぶ</translation>
    </message>
    <message>
        <source>Enter, Backspace, double click</source>
        <translation>Enter、Backspace、ダブルクリック</translation>
    </message>
    <message>
        <source>return to the chosen message, as a rollback does</source>
        <translation>選んだメッセージへ戻る（巻き戻しと同じ）</translation>
    </message>
    <message>
        <source>&quot;Fill the screen&quot;, &quot;Whole pixels only&quot;</source>
        <translation>「画面いっぱい」、「整数倍のみ」</translation>
    </message>
    <message>
        <source>how fullscreen shows the game window: filling the screen, or at whole pixels</source>
        <translation>全画面の表示: 画面いっぱいに、または整数倍の大きさで</translation>
    </message>
    <message>
        <source>name entry</source>
        <translation>名前入力</translation>
    </message>
    <message>
        <source>pad d-pad, pad A, pad B</source>
        <translation>パッドの十字キー、A、B</translation>
    </message>
    <message>
        <source>a grid of characters names the hero, when the pad was used last</source>
        <translation>最後にパッドを使ったとき、文字の一覧で主人公に名前をつける</translation>
    </message>
    <message>
        <source>pad A</source>
        <translation>パッド A</translation>
    </message>
    <message>
        <source>as Enter</source>
        <translation>Enter と同じ</translation>
    </message>
    <message>
        <source>pad B</source>
        <translation>パッド B</translation>
    </message>
    <message>
        <source>pad d-pad, pad left stick</source>
        <translation>パッドの十字キー、左スティック</translation>
    </message>
    <message>
        <source>as the arrow keys</source>
        <translation>矢印キーと同じ</translation>
    </message>
    <message>
        <source>pad left shoulder</source>
        <translation>パッドの L ボタン</translation>
    </message>
    <message>
        <source>as Page Up: the backlog</source>
        <translation>Page Up と同じ: バックログ</translation>
    </message>
    <message>
        <source>pad right trigger (held)</source>
        <translation>パッドの R トリガー（押し続ける）</translation>
    </message>
    <message>
        <source>as Ctrl held: skip read text</source>
        <translation>Ctrl を押し続けるのと同じ: 既読スキップ</translation>
    </message>
    <message>
        <source>pad Y</source>
        <translation>パッド Y</translation>
    </message>
    <message>
        <source>as Delete: hide the message box</source>
        <translation>Delete と同じ: メッセージ枠を隠す</translation>
    </message>
    <message>
        <source>pad Start</source>
        <translation>パッド Start</translation>
    </message>
    <message>
        <source>as F1: the settings window</source>
        <translation>F1 と同じ: 設定ウィンドウ</translation>
    </message>
    <message>
        <source>pad Select</source>
        <translation>パッド Select</translation>
    </message>
    <message>
        <source>as F11: fullscreen, and back</source>
        <translation>F11 と同じ: 全画面と元に戻す</translation>
    </message>
    <message>
        <source>the save panel</source>
        <translation>セーブ画面</translation>
    </message>
    <message>
        <source>the load panel; the game window opens at the slot chosen</source>
        <translation>ロード画面: 選んだスロットの場所でゲームウィンドウが開く</translation>
    </message>
    <message>
        <source>the load panel: the reading moves to the slot chosen</source>
        <translation>ロード画面: 選んだスロットの場所へ移る</translation>
    </message>
    <message>
        <source>quick save</source>
        <translation>クイックセーブ</translation>
    </message>
    <message>
        <source>quick load</source>
        <translation>クイックロード</translation>
    </message>
    <message>
        <source>save panel, load panel</source>
        <translation>セーブ画面、ロード画面</translation>
    </message>
    <message>
        <source>Up, Down, Left, Right</source>
        <translation>Up、Down、Left、Right</translation>
    </message>
    <message>
        <source>move among the twelve slots of the page</source>
        <translation>ページの 12 スロットの間を動く</translation>
    </message>
    <message>
        <source>the page before or after</source>
        <translation>前または次のページ</translation>
    </message>
    <message>
        <source>Enter, double click</source>
        <translation>Enter、ダブルクリック</translation>
    </message>
    <message>
        <source>save into the slot, or load it</source>
        <translation>スロットにセーブする、またはロードする</translation>
    </message>
    <message>
        <source>delete the slot, asking first</source>
        <translation>確認してからスロットを消す</translation>
    </message>
    <message>
        <source>write the slot&apos;s note (at most 100 characters)</source>
        <translation>スロットのメモを書く（100 文字まで）</translation>
    </message>
    <message>
        <source>close the panel</source>
        <translation>画面を閉じる</translation>
    </message>
    <message>
        <source>the message box hides until the next key or click</source>
        <translation>次のキーかクリックまでメッセージ枠を隠す</translation>
    </message>
    <message>
        <source>a PNG of the window in the pictures folder</source>
        <translation>ウィンドウの PNG を画像フォルダーに保存</translation>
    </message>
    <message>
        <source>the game window fills the screen, and back</source>
        <translation>ゲームウィンドウを全画面にし、また戻す</translation>
    </message>
    <message>
        <source>the scale of every window, from the next start</source>
        <translation>すべてのウィンドウの倍率（次の起動から）</translation>
    </message>
    <message>
        <source>the game window opens at the message it was closed at</source>
        <translation>閉じたときのメッセージからゲームウィンドウを開く</translation>
    </message>
    <message>
        <source>a new game no longer hides the chapters reached before it</source>
        <translation>新しいゲームでも前に到達した章を隠さない</translation>
    </message>
    <message>
        <source>light the entries in turn</source>
        <translation>項目を順に選ぶ</translation>
    </message>
    <message>
        <source>choose the lit entry</source>
        <translation>選んでいる項目を決める</translation>
    </message>
    <message>
        <source>move the focus</source>
        <translation>フォーカスを動かす</translation>
    </message>
    <message>
        <source>press the focused button or choice</source>
        <translation>フォーカスのあるボタンや選択肢を押す</translation>
    </message>
    <message>
        <source>press the focused button</source>
        <translation>フォーカスのあるボタンを押す</translation>
    </message>
    <message>
        <source>reads aloud what the windows show</source>
        <translation>ウィンドウの表示を読み上げる</translation>
    </message>
    <message>
        <source>the speech rate, while reading aloud is on</source>
        <translation>読み上げの速さ（読み上げ中）</translation>
    </message>
    <message>
        <source>nothing until it is pressed again there</source>
        <translation>そこでもう一度押すまで何もしない</translation>
    </message>
    <message>
        <source>check the chapter scripts in FOLDER (default: nemori&apos;s folder) and the pictures and sounds they name; exit status 0 without errors, 1 with errors, 2 when FOLDER cannot be read</source>
        <translation>FOLDER（既定: nemori のフォルダー）の章のスクリプトと、それが使う画像と音を検査する。終了ステータスは、エラーがなければ 0、エラーがあれば 1、FOLDER を読めなければ 2</translation>
    </message>
    <message>
        <source>with --check: print only the summary</source>
        <translation>--check と共に: まとめだけを表示する</translation>
    </message>
    <message>
        <source>play with the translation in tl/LANG beside dat (default: the stored choice; an empty LANG plays the original); with --check: check that translation too, laid out as the player lays it out</source>
        <translation>dat の隣の tl/LANG にある翻訳で遊ぶ（既定: 保存された選択。LANG が空なら原文）。--check と共に: その翻訳も、再生するときと同じ組み方で検査する</translation>
    </message>
    <message>
        <source>write the story&apos;s text to translation files tl/LANG/*.po beside FOLDER&apos;s dat (default: nemori&apos;s folder), merged over those there</source>
        <translation>物語の文を FOLDER の dat の隣の翻訳ファイル tl/LANG/*.po に書き出す（既定: nemori のフォルダー）。すでにあるファイルには統合する</translation>
    </message>
    <message>
        <source>write FOLDER&apos;s chapters with the translation tl/LANG in code page 932 to the folder OUT (never the game&apos;s own dat), listing each message kept in its original text or too long for the box</source>
        <translation>FOLDER の章を翻訳 tl/LANG で置き換え、コードページ 932 でフォルダー OUT に書き出す（ゲーム自身の dat には決して書かない）。原文のまま残したメッセージと、メッセージ枠に収まらないメッセージを一つずつ挙げる</translation>
    </message>
    <message>
        <source>play with every window at that scale (default: the stored one, else auto, the largest at which the game window fits the screen)</source>
        <translation>すべてのウィンドウをその倍率で遊ぶ（既定: 保存された倍率、なければ auto: ゲームウィンドウが画面に収まる最大の倍率）</translation>
    </message>
    <message>
        <source>play with the game window filling the screen (F11 toggles it; a right click in any window shows these choices)</source>
        <translation>ゲームウィンドウを全画面にして遊ぶ（F11 で切り替え。どのウィンドウでも右クリックでこれらを選べる）</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>このヘルプを表示する</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>バージョンを表示する</translation>
    </message>
    <message>
        <source>usage:</source>
        <translation>使い方:</translation>
    </message>
    <message>
        <source>With no arguments nemori plays the story in the dat, img and snd folders beside it.</source>
        <translation>引数がなければ、nemori は隣の dat、img、snd フォルダーにある物語を再生します。</translation>
    </message>
    <message>
        <source>In the game window F2 saves, F3 loads, F5 saves to the quick slot and F9 loads it; the manual page lists every key.</source>
        <translation>ゲームウィンドウでは F2 でセーブ、F3 でロード、F5 でクイックスロットにセーブ、F9 でそれをロードします。すべてのキーはマニュアルページにあります。</translation>
    </message>
    <message>
        <source>A gamepad plays as the keys do: A is Enter, B a right click, the d-pad and the left stick the arrows, the left shoulder the backlog, the right trigger held skips, Y hides the box, Start the settings, Select is F11; in the name entry a grid of characters.</source>
        <translation>ゲームパッドはキーと同じに使えます: A は Enter、B は右クリック、十字キーと左スティックは矢印キー、L ボタンはバックログ、R トリガーを押し続けるとスキップ、Y はメッセージ枠を隠し、Start は設定、Select は F11 です。名前入力では文字の一覧が出ます。</translation>
    </message>
    <message>
        <source>--export-po needs a language, such as en</source>
        <translation>--export-po には en のような言語が要ります</translation>
    </message>
    <message>
        <source>--import-po needs a language and a folder to write to, such as en /tmp/en-dat</source>
        <translation>--import-po には言語と書き出し先のフォルダーが要ります（例: en /tmp/en-dat）</translation>
    </message>
    <message>
        <source>--lang needs a language, such as en</source>
        <translation>--lang には en のような言語が要ります</translation>
    </message>
    <message>
        <source>--fullscreen goes alone or with --scale, for playing</source>
        <translation>--fullscreen は遊ぶためのもので、単独か --scale と共に使います</translation>
    </message>
    <message>
        <source>--scale takes auto, 1, 2, 3 or 4, not &quot;%1&quot;</source>
        <translation>--scale には auto、1、2、3、4 のどれかを指定します（「%1」ではなく）</translation>
    </message>
    <message>
        <source>--scale goes alone or with --fullscreen, for playing</source>
        <translation>--scale は遊ぶためのもので、単独か --fullscreen と共に使います</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>知らないオプション「%1」</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>思いがけない引数「%1」</translation>
    </message>
    <message>
        <source>--lang goes alone, for playing, or with --check</source>
        <translation>--lang は遊ぶときに単独で使うか、--check と共に使います</translation>
    </message>
    <message>
        <source>--check, --export-po and --import-po go one at a time</source>
        <translation>--check、--export-po、--import-po は一度に一つだけ使えます</translation>
    </message>
    <message>
        <source>Prologue</source>
        <translation>プロローグ</translation>
    </message>
    <message>
        <source>Epilogue</source>
        <translation>エピローグ</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>第%1章</translation>
    </message>
    <message>
        <source>not a checkpoint of this program</source>
        <translation>このプログラムのセーブではありません</translation>
    </message>
    <message>
        <source>cut short</source>
        <translation>途中で切れています</translation>
    </message>
    <message>
        <source>a line that is no field: &quot;%1&quot;</source>
        <translation>項目でない行「%1」</translation>
    </message>
    <message>
        <source>fields are missing</source>
        <translation>項目が足りません</translation>
    </message>
    <message>
        <source>a chapter, line, replay flag or picture size out of range</source>
        <translation>章・行・再プレイの印・画像の大きさのどれかが範囲外です</translation>
    </message>
    <message>
        <source>a bad digest</source>
        <translation>ダイジェストが正しくありません</translation>
    </message>
    <message>
        <source>a text that is not UTF-8 or too long</source>
        <translation>UTF-8 でないか長すぎる文があります</translation>
    </message>
    <message>
        <source>a bad date</source>
        <translation>日時が正しくありません</translation>
    </message>
    <message>
        <source>the picture is cut short</source>
        <translation>画像が途中で切れています</translation>
    </message>
    <message>
        <source>quick slot</source>
        <translation>クイックスロット</translation>
    </message>
    <message>
        <source>automatic slot</source>
        <translation>自動スロット</translation>
    </message>
    <message>
        <source>slot %1-%2</source>
        <translation>スロット %1-%2</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>over 4 MB</source>
        <translation>4 MB を超えています</translation>
    </message>
    <message>
        <source>%1: damaged (%2)</source>
        <translation>%1: 壊れています（%2）</translation>
    </message>
    <message>
        <source>cannot make its folder</source>
        <translation>フォルダーを作れません</translation>
    </message>
    <message>
        <source>%1: cannot save (%2); the slot keeps what it held</source>
        <translation>%1: セーブできません（%2）。スロットは前の内容のままです</translation>
    </message>
    <message>
        <source>%1 has no waiting message at line %2</source>
        <translation>%1 の %2 行目に待ちメッセージがありません</translation>
    </message>
    <message>
        <source>%1 changed since this save</source>
        <translation>%1 はこのセーブのあとに変わりました</translation>
    </message>
    <message>
        <source>; the message is no longer in it</source>
        <translation>。そのメッセージはもうありません</translation>
    </message>
    <message>
        <source>; the message is in it %1 times, and the lines around it do not tell which</source>
        <translation>。そのメッセージは %1 か所にあり、前後の行からはどれか決められません</translation>
    </message>
    <message>
        <source>; the message was found again at line %1</source>
        <translation>。そのメッセージは %1 行目に見つかりました</translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1: 読めません: %2</translation>
    </message>
    <message>
        <source>%1: changed since you left it; %2 is read from its start</source>
        <translation>%1: 中断したあとに変わりました。%2を最初から読みます</translation>
    </message>
    <message>
        <source>dat/n%1: changed since it was read; line %2 is no message to return to</source>
        <translation>dat/n%1: 読んだあとに変わりました。%2 行目は戻れるメッセージではありません</translation>
    </message>
    <message>
        <source>where the game window closed</source>
        <translation>ウィンドウを閉じた所</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>%1 行目</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>空き</translation>
    </message>
    <message>
        <source>Damaged</source>
        <translation>破損</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>セーブ</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>ロード</translation>
    </message>
    <message>
        <source>Note (Tab to write, Enter to keep)</source>
        <translation>メモ（Tab で書き、Enter で確定）</translation>
    </message>
    <message>
        <source>its chapter file cannot be read</source>
        <translation>章のファイルを読めません</translation>
    </message>
    <message>
        <source> — the quick slot (F5, F9) and the automatic one</source>
        <translation> — クイックスロット（F5、F9）と自動スロット</translation>
    </message>
    <message>
        <source>%1 — page %2 of %3</source>
        <translation>%1 — %2 / %3 ページ</translation>
    </message>
    <message>
        <source>Enter saves here · Delete deletes · Page Up/Down turn pages · Escape closes</source>
        <translation>Enter でここにセーブ · Delete で消す · Page Up/Down でページをめくる · Escape で閉じる</translation>
    </message>
    <message>
        <source>Enter loads · Delete deletes · Page Up/Down turn pages · Escape closes</source>
        <translation>Enter でロード · Delete で消す · Page Up/Down でページをめくる · Escape で閉じる</translation>
    </message>
    <message>
        <source> — a copy is kept beside it as .bad</source>
        <translation> — 写しを隣に .bad として残しました</translation>
    </message>
    <message>
        <source>Overwrite %1?</source>
        <translation>%1 に上書きしますか？</translation>
    </message>
    <message>
        <source>the automatic slot</source>
        <translation>自動スロット</translation>
    </message>
    <message>
        <source>Delete %1?</source>
        <translation>%1 を消しますか？</translation>
    </message>
    <message>
        <source>%1: changed since the slot was chosen; it is read from its start</source>
        <translation>%1: スロットを選んだあとに変わりました。最初から読みます</translation>
    </message>
    <message>
        <source>dat/n%1 cannot be read to line %2</source>
        <translation>dat/n%1 を %2 行目まで読めません</translation>
    </message>
    <message>
        <source>Nothing to save yet</source>
        <translation>まだセーブするものがありません</translation>
    </message>
    <message>
        <source>%1 changed while it was read: nothing saved</source>
        <translation>%1 が読んでいる間に変わりました: セーブしていません</translation>
    </message>
    <message>
        <source>Saved to the quick slot</source>
        <translation>クイックスロットにセーブしました</translation>
    </message>
    <message>
        <source>Not saved: the quick slot keeps what it held</source>
        <translation>セーブしていません: クイックスロットは前の内容のままです</translation>
    </message>
    <message>
        <source>No quick save yet</source>
        <translation>まだクイックセーブがありません</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no translation&apos;s name (tl/LANG/ beside dat/); showing the original</source>
        <translation>「%1」は翻訳の名前ではありません（dat/ の隣の tl/LANG/）。原文を表示します</translation>
    </message>
    <message>
        <source>%1: cannot make the folder for screenshots</source>
        <translation>%1: スクリーンショットのフォルダーを作れません</translation>
    </message>
    <message>
        <source>%1: cannot save the screenshot (the picture cannot be made)</source>
        <translation>%1: スクリーンショットを保存できません（画像を作れません）</translation>
    </message>
    <message>
        <source>%1: cannot save the screenshot (%2)</source>
        <translation>%1: スクリーンショットを保存できません（%2）</translation>
    </message>
    <message>
        <source>%1: cannot save the screenshot (%2 names taken this second)</source>
        <translation>%1: スクリーンショットを保存できません（この 1 秒の名前 %2 個が使用済み）</translation>
    </message>
    <message>
        <source>%1: [%2] %3=&quot;%4&quot; is not %5; using the default</source>
        <translation>%1: [%2] %3=&quot;%4&quot; は %5 ではありません。既定値を使います</translation>
    </message>
    <message>
        <source>a waiting message of %1</source>
        <translation>%1 の待ちメッセージ</translation>
    </message>
    <message>
        <source>Cannot load: %1</source>
        <translation>ロードできません: %1</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>%1 にセーブしました</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>%1 行目: %2</translation>
    </message>
    <message>
        <source>not a file of lines read</source>
        <translation>既読の記録のファイルではありません</translation>
    </message>
    <message>
        <source>more chapters than nemori keeps</source>
        <translation>nemori が残すより多くの章があります</translation>
    </message>
    <message>
        <source>not a chapter, a digest and lines</source>
        <translation>章・ダイジェスト・行の並びではありません</translation>
    </message>
    <message>
        <source>not a chapter name</source>
        <translation>章の名前ではありません</translation>
    </message>
    <message>
        <source>not a digest</source>
        <translation>ダイジェストではありません</translation>
    </message>
    <message>
        <source>the chapter is there twice</source>
        <translation>同じ章が二度あります</translation>
    </message>
    <message>
        <source>not lines in order</source>
        <translation>行が順に並んでいません</translation>
    </message>
    <message>
        <source>%1: not a regular file; the lines read are not kept</source>
        <translation>%1: 通常のファイルではありません。既読は記録されません</translation>
    </message>
    <message>
        <source>over 8 MB</source>
        <translation>8 MB を超えています</translation>
    </message>
    <message>
        <source>%1: cannot read the lines read (%2); they are not kept</source>
        <translation>%1: 既読の記録を読めません（%2）。既読は記録されません</translation>
    </message>
    <message>
        <source>%1: cannot save the lines read (%2)</source>
        <translation>%1: 既読の記録を保存できません（%2）</translation>
    </message>
    <message>
        <source>Opacity of the message box</source>
        <translation>メッセージ枠の不透明度</translation>
    </message>
    <message>
        <source>Font of the messages</source>
        <translation>メッセージのフォント</translation>
    </message>
    <message>
        <source>Letter spacing of a translation (pixels)</source>
        <translation>翻訳の文字間隔（ピクセル）</translation>
    </message>
    <message>
        <source>For a translation&apos;s text only: the original&apos;s characters fill the box&apos;s cells, with no room between them. A text that would not fit the box&apos;s lines is spaced less.</source>
        <translation>翻訳の文章だけに効きます: 原文の文字は枠の升目を埋めていて、間を空ける余地がありません。枠の行数に収まらない文章は間隔を狭めます。</translation>
    </message>
    <message>
        <source>The designed font</source>
        <translation>元のデザインのフォント</translation>
    </message>
    <message>
        <source>Only fonts with every character of the story are offered. The original&apos;s characters keep their cells, each drawn in the middle of its own; a translation is laid out in the font where it fits the box&apos;s lines.</source>
        <translation>物語のすべての文字を持つフォントだけが選べます。原文の文字はそれぞれの升目を保ち、升目の中央に描かれます。翻訳は枠の行数に収まるときにそのフォントで組まれます。</translation>
    </message>
    <message>
        <source>The text stays opaque. High contrast keeps its box opaque: its contrast needs a solid ground.</source>
        <translation>文字は不透明のままです。高コントラストでは枠も不透明のままです: その見やすさには無地の下地が要るからです。</translation>
    </message>
    <message>
        <source>Pitch of the voice (0: the service&apos;s own)</source>
        <translation>声の高さ（0: サービスの設定のまま）</translation>
    </message>
    <message>
        <source>Voice to read with</source>
        <translation>読み上げに使う声</translation>
    </message>
    <message>
        <source>Say who speaks before each message</source>
        <translation>メッセージの前に話し手の名前を読み上げる</translation>
    </message>
    <message>
        <source>The speech service&apos;s default for the language</source>
        <translation>その言語の読み上げサービスの標準の声</translation>
    </message>
    <message>
        <source>Reading aloud is not available here: no voices to offer.</source>
        <translation>ここでは読み上げが使えないため、選べる声がありません。</translation>
    </message>
    <message>
        <source>%1 (not found: the default speaks)</source>
        <translation>%1（見つかりません: 標準の声で読み上げます）</translation>
    </message>
    <message>
        <source>Turn reading aloud on to choose among the speech service&apos;s voices.</source>
        <translation>読み上げをオンにすると、読み上げサービスの声から選べます。</translation>
    </message>
    <message>
        <source>Looking for the speech service&apos;s voices…</source>
        <translation>読み上げサービスの声を探しています…</translation>
    </message>
    <message>
        <source>The speech service has not answered: its voices are shown once it does.</source>
        <translation>読み上げサービスが応答していません。応答があれば声の一覧を表示します。</translation>
    </message>
    <message>
        <source>The speech service offers no voice for %1, the language read now.</source>
        <translation>読み上げサービスには、いま読み上げている言語（%1）の声がありません。</translation>
    </message>
    <message>
        <source>The speech service&apos;s voices for %1, the language read now.</source>
        <translation>いま読み上げている言語（%1）の読み上げサービスの声です。</translation>
    </message>
    <message>
        <source>speech: the voice &quot;%1&quot; kept in [voice] Voice is none of the speech service&apos;s voices; reading with its default voice</source>
        <translation>読み上げ: [voice] Voice の声「%1」は読み上げサービスにありません。標準の声で読み上げます</translation>
    </message>
    <message>
        <source>Volume of the voice (0: the service&apos;s own)</source>
        <translation>声の大きさ（0: サービスの設定のまま）</translation>
    </message>
    <message>
        <source>the settings window (F1 again closes it); the reading waits while it is open</source>
        <translation>設定ウィンドウ（もう一度 F1 で閉じる）。開いている間は読み進めが止まります</translation>
    </message>
    <message>
        <source>as a right click; in an open menu, the settings window and the save and load panels, as Escape</source>
        <translation>右クリックと同じ。開いたメニュー・設定ウィンドウ・セーブとロードの画面では Escape と同じ</translation>
    </message>
    <message>
        <source>pad d-pad, pad A, pad B, pad Start</source>
        <translation>パッドの十字キー、A、B、Start</translation>
    </message>
    <message>
        <source>up and down from choice to choice, left and right change one, A ticks or presses; B and Start close the window</source>
        <translation>上下で項目を移り、左右で値を変え、A で印を付けるか押す。B と Start でウィンドウを閉じる</translation>
    </message>
    <message>
        <source>%1: 1 more problem; nemori --check --lang %2 lists it</source>
        <translation>%1: ほかに問題が 1 件あります。nemori --check --lang %2 で一覧できます</translation>
    </message>
    <message>
        <source>%1: %3 more problems; nemori --check --lang %2 lists them</source>
        <translation>%1: ほかに問題が %3 件あります。nemori --check --lang %2 で一覧できます</translation>
    </message>
</context>
</TS>
