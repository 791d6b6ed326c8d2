// Luma only (BT.601 weights).
sampler s0 : register(s0);

float4 main(float2 tex : TEXCOORD0) : COLOR
{
    float4 c = tex2D(s0, tex);
    float y = dot(c.rgb, float3(0.299, 0.587, 0.114));
    return float4(y, y, y, c.a);
}
