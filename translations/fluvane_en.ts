<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Form1</name>
    <message>
        <source>データファイルを選択して下さい</source>
        <translation>Select a data file</translation>
    </message>
    <message>
        <source>このデータ</source>
        <translation>This file</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Fluvane とは</source>
        <translation>About Fluvane</translation>
    </message>
    <message>
        <source>再描画</source>
        <translation>Redraw</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>中性子のエネルギー分類</source>
        <translation>Neutron energy classes</translation>
    </message>
    <message>
        <source>描 画 色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>濃緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>     ファイルを選択して下さい ！    </source>
        <translation>     Select a file!    </translation>
    </message>
    <message>
        <source>このファイルは描画できません。
</source>
        <translation>This file cannot be plotted.
</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>中性子カーマファクター</source>
        <translation>Neutron kerma factor</translation>
    </message>
    <message>
        <source>データ出典</source>
        <translation>Data source</translation>
    </message>
    <message>
        <source>Fluvane とは</source>
        <translation>About Fluvane</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>中性子カーマファクター　　　　　　　　　　　とは</source>
        <translation>Kerma factors in</translation>
    </message>
    <message>
        <source>カーマファクターとは、物質に中性子や光子を照射したとき、核反応で生じた二次荷電粒子が単位フルエンスあたりに物質へ与えるエネルギーの量を表す係数です。</source>
        <translation>The kerma factor is the energy per unit fluence that the secondary charged particles from nuclear reactions give to matter irradiated with neutrons or photons.</translation>
    </message>
    <message>
        <source>物質に入射した中性子や光子は、物質を構成する原子核と反応して荷電粒子を生じ、その運動エネルギーは最終的に物質に与えられます。カーマファクターは単位フルエンスあたりのカーマで、これに粒子フルエンスを掛けるとカーマになります。カーマファクターが分かれば、その場所のフルエンスを掛けることで、物質1 kgあたりに吸収されるエネルギー（J）、すなわち吸収線量（Gy）が求められます。放射線治療のように人体の一部に中性子を照射する場合、組織が吸収するエネルギーを知るうえで重要な値です。</source>
        <translation>Neutrons and photons entering matter react with its nuclei and produce charged particles, whose kinetic energy is finally given to the matter. The kerma factor is the kerma per unit fluence: multiplied by the particle fluence, it gives the kerma. So the kerma factor times the local fluence gives the energy in J absorbed per kilogram of matter, the absorbed dose in Gy. It is an important value for knowing the energy that tissue absorbs when part of the body is irradiated with neutrons, as in radiation therapy.</translation>
    </message>
    <message>
        <source>「放射線利用技術データベース」より引用</source>
        <translation>From the Radiation Technology Database</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>中性子のエネルギーによる分類</source>
        <translation>Neutrons classified by energy</translation>
    </message>
    <message>
        <source>熱中性子：約 0.004 ～ 0.1 eV（平均 約 0.025 eV）</source>
        <translation>Thermal: about 0.004 – 0.1 eV (mean about 0.025 eV)</translation>
    </message>
    <message>
        <source>熱外中性子：約 0.5 ～100 eV</source>
        <translation>Epithermal: about 0.5 – 100 eV</translation>
    </message>
    <message>
        <source>低速中性子：003 ～100 eV</source>
        <translation>Slow: 003 – 100 eV</translation>
    </message>
    <message>
        <source>中速中性子：0.1 ～500 keV</source>
        <translation>Intermediate: 0.1 – 500 keV</translation>
    </message>
    <message>
        <source>高速中性子：500 keV 以上</source>
        <translation>Fast: 500 keV and above</translation>
    </message>
    <message>
        <source>「原子力百科事典 ATOMICA」より</source>
        <translation>From the ATOMICA encyclopedia</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>フォルダが見つかりません:
</source>
        <translation>Folder not found:
</translation>
    </message>
    <message>
        <source>探した場所:</source>
        <translation>Searched:</translation>
    </message>
</context>
<context>
    <name>ResultActions</name>
    <message>
        <source>グラフを保存…</source>
        <translation>Save chart…</translation>
    </message>
    <message>
        <source>PNG 画像…</source>
        <translation>PNG image…</translation>
    </message>
    <message>
        <source>PNG 画像（2 倍）…</source>
        <translation>PNG image (2×)…</translation>
    </message>
    <message>
        <source>SVG 画像…</source>
        <translation>SVG image…</translation>
    </message>
    <message>
        <source>PDF 文書…</source>
        <translation>PDF document…</translation>
    </message>
    <message>
        <source>表をコピー</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>行をコピー</source>
        <translation>Copy row</translation>
    </message>
    <message>
        <source>グラフを保存</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>SVG 画像 (*.svg)</source>
        <translation>SVG image (*.svg)</translation>
    </message>
    <message>
        <source>PDF 文書 (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>%1 は既にあります。
置き換えますか?</source>
        <translation>%1 already exists.
Replace it?</translation>
    </message>
    <message>
        <source>グラフを %1 に保存できません。
%2</source>
        <translation>Cannot save the chart to %1.
%2</translation>
    </message>
    <message>
        <source>グラフを保存できません: ファイル名がありません。</source>
        <translation>Cannot save the chart: there is no file name.</translation>
    </message>
    <message>
        <source>フォルダ %1 がありません。</source>
        <translation>The folder %1 does not exist.</translation>
    </message>
    <message>
        <source>%1 はフォルダではありません。</source>
        <translation>%1 is not a folder.</translation>
    </message>
    <message>
        <source>同じ名前のフォルダがあります。</source>
        <translation>A folder of the same name exists.</translation>
    </message>
    <message>
        <source>このファイルは書き込みが禁止されています。</source>
        <translation>This file is write-protected.</translation>
    </message>
    <message>
        <source>書き込めません: </source>
        <translation>Cannot write: </translation>
    </message>
    <message>
        <source>倍率 %1 の画像は作れません (一辺 %2 ピクセルまで)。</source>
        <translation>Cannot make an image at scale %1 (at most %2 pixels a side).</translation>
    </message>
    <message>
        <source>PNG 画像を書き込めません: </source>
        <translation>Cannot write the PNG image: </translation>
    </message>
    <message>
        <source>SVG を作成できません。</source>
        <translation>Cannot create the SVG file.</translation>
    </message>
    <message>
        <source>SVG を書き込めません: </source>
        <translation>Cannot write the SVG file: </translation>
    </message>
    <message>
        <source>PDF のページを設定できません。</source>
        <translation>Cannot set up the PDF page.</translation>
    </message>
    <message>
        <source>PDF を作成できません。</source>
        <translation>Cannot create the PDF file.</translation>
    </message>
    <message>
        <source>PDF を書き込めません。</source>
        <translation>Cannot write the PDF file.</translation>
    </message>
    <message>
        <source>書き込みを終えられません: </source>
        <translation>Cannot finish writing: </translation>
    </message>
</context>
</TS>
